// Game › Open… and Save…: a game kept in a file of its own and brought back,
// its moves and all, in place of the one on the board.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSaveFile>

#include "UTileBlock.h"
#include "forms/dialogs.h"
#include "game_file.h"

namespace {

const char* const kSuffix = "tileblock";

// Where the file dialogs start: the folder of the last game opened or saved.
QString& LastFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

QString Filter() { return TForm1::tr("TileBlock games (*.tileblock);;All files (*)"); }

}  // namespace

void TForm1::Open1Click(TObject* /*Sender*/) {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open a game"), LastFolder(), Filter());
    if (!path.isEmpty()) OpenGameFile(path);
}

void TForm1::Save1Click(TObject* /*Sender*/) {
    QString path = QFileDialog::getSaveFileName(
        this, tr("Save the game"), QDir(LastFolder()).filePath(QStringLiteral("game.tileblock")), Filter());
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + QLatin1String(kSuffix);
    SaveGameFile(path);
}

bool TForm1::OpenGameFile(const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(tr("%1 could not be opened: %2").arg(name, file.errorString()).toStdString());
        return false;
    }
    // One byte past the limit is enough to know that a file is too large.
    const QByteArray bytes = file.read(static_cast<qint64>(tileblock::kMaxGameFileBytes) + 1);
    const tileblock::GameFileContents contents =
        file.error() != QFileDevice::NoError
            ? tileblock::GameFileContents{{},
                                          tileblock::GameFileProblem{tileblock::GameFileError::kUnreadable, 0,
                                                                     file.errorString().toStdString()}}
            : tileblock::ReadGameFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    std::unique_ptr<tileblock::Game> game;
    try {
        if (contents.game) game = std::make_unique<tileblock::Game>(tileblock::Game::FromRecord(*contents.game));
    } catch (const tileblock::GameReplayError& error) {
        // The reader replays every move already; this is only a second guard.
        ShowMessage(tr("%1 is not a game that can be played: %2")
                        .arg(name, QString::fromStdString(error.what()))
                        .toStdString());
        return false;
    }
    if (!game) {
        ShowMessage(tr("%1 is not a game that can be opened: %2")
                        .arg(name, QString::fromStdString(tileblock::DescribeProblem(*contents.problem)))
                        .toStdString());
        return false;
    }
    LastFolder() = QFileInfo(path).absolutePath();

    // The number boxes and the choice of who moves first show the game's, so
    // that Set and New game go on from there.
    const tileblock::GameRecord record = game->Record();
    Edit1->setText(QString::number(record.rows));
    Edit2->setText(QString::number(record.cols));
    Edit3->setText(QString::number(record.level));
    (record.first == tileblock::Side::Human ? RadioButton1 : RadioButton2)->setChecked(true);
    PutOnBoard(std::move(game));
    Playing = game_->started() && !game_->End();  // a game under way goes on at once
    ListBox1->Clear();
    Repaint();
    ShowGameState();
    return true;
}

bool TForm1::SaveGameFile(const QString& path) {
    const std::string text = tileblock::FormatGameFile(game_->Record());
    // QSaveFile writes beside the file and renames into place at commit, so
    // that a failure leaves the old file, if any, as it was.
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
                       file.commit();
    if (!saved) {
        ShowMessage(tr("The game could not be saved to %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString())
                        .toStdString());
        return false;
    }
    LastFolder() = QFileInfo(path).absolutePath();
    return true;
}
