#!/bin/sh
# Installs the built Debian package into a fresh Debian 12 chroot, uses it the
# way a player would, purges it and shows that none of its files remain.
# A manual check, not part of the tests: it needs root and Debian's mirror.
#   scripts/check-deb-in-chroot.sh CHROOT_DIR [build/tileblock_2.0.0_amd64.deb]
# CHROOT_DIR is made with debootstrap when it does not exist yet.
set -eu
root=${1:?usage: $0 CHROOT_DIR [PACKAGE.deb]}
deb=${2:-build/tileblock_2.0.0_amd64.deb}
mirror=http://deb.debian.org/debian
if [ ! -d "$root/usr" ]; then
  debootstrap --variant=minbase bookworm "$root" "$mirror"
  cat > "$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
fi
cp "$deb" "$root/tmp/"
# A player's PATH, which holds /usr/games, where Debian keeps the programs of games.
in_root() {
  chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games sh -c "$1"
}
step() { printf '\n### %s\n' "$1"; }

step "the tools a desktop system has, installed before the game"
in_root "apt-get update -qq && apt-get install -y -qq man-db desktop-file-utils appstream >/dev/null"

step "apt-get install ./$(basename "$deb")"
in_root "apt-get install -y ./tmp/$(basename "$deb") 2>&1 | tail -n 4"
in_root "dpkg -L tileblock" > "$root/tmp/tileblock-files.txt"
in_root "dpkg-query -W -f='\${Package} \${Version}\nDepends: \${Depends}\n' tileblock"

step "tileblock-cli solve --size 4x4 and both --version, found on PATH"
in_root "command -v tileblock-cli tileblock && tileblock-cli solve --size 4x4 && tileblock-cli --version && tileblock --version"

step "the window starts (offscreen, closed after 3 s: status 124 is the timeout)"
in_root "timeout 3 tileblock -platform offscreen; echo status \$?"

step "man tileblock-cli (first lines)"
in_root "MANWIDTH=80 man tileblock-cli 2>&1 | head -n 12"

step "the installed desktop entry and AppStream file validate"
in_root "desktop-file-validate /usr/share/applications/io.github.tileblock.TileBlock.desktop && echo desktop-file-validate: clean"
in_root "appstreamcli validate --no-net /usr/share/metainfo/io.github.tileblock.TileBlock.metainfo.xml"
in_root "icon=\$(sed -n 's/^Icon=//p' /usr/share/applications/io.github.tileblock.TileBlock.desktop); ls /usr/share/icons/hicolor/*/apps/\$icon.*"
in_root "exec=\$(sed -n 's/^Exec=\\([^ ]*\\).*/\\1/p' /usr/share/applications/io.github.tileblock.TileBlock.desktop); ls -l \$exec"

step "a saved game is known by its file type"
in_root "printf 'TileBlock game file 1\\nsize 5x5\\nlevel 3\\nfirst human\\nmoves v0 h2\\n' > /tmp/g.tileblock && grep -l x-tileblock-game /usr/share/mime/globs2 && tileblock-cli hint --game /tmp/g.tileblock | head -n 3"

step "apt-get purge tileblock"
in_root "apt-get purge -y tileblock 2>&1 | tail -n 2"
step "files of the package still present after the purge"
left=0
while read -r path; do
  if [ -e "$root$path" ] && [ ! -d "$root$path" ]; then
    echo "left behind: $path"
    left=$((left + 1))
  fi
done < "$root/tmp/tileblock-files.txt"
in_root 'while read -r p; do [ -d "$p" ] && echo "kept: $p, a folder of $(dpkg-query -S "$p" | sed "s/: .*//" | cut -c1-60)"; done < /tmp/tileblock-files.txt; true'
echo "$left of $(wc -l < "$root/tmp/tileblock-files.txt") paths left (directories shared with other packages are not counted)"
in_root "dpkg -s tileblock 2>&1 | head -n 1"
[ "$left" -eq 0 ]
