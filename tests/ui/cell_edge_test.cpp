#include <gtest/gtest.h>

#include <cfloat>

#include "board_drawing.h"

namespace {

using enum EdgeOffset;

TEST(CellEdge, KnownEdges) {
    const struct {
        int size, index;
        EdgeOffset offset;
        int edge;
    } cases[] = {
        {80, 3, OneAndNineTenths, 391},  // not 392: the double 1.9 is just below 1.9
        {80, 0, OneAndNineTenths, 151},  // double arithmetic would give 152
        {80, 4, NineTenths, 392},
        {50, 4, Tenth, 205},  // double arithmetic would give 204
        {80, 0, Tenth, 8},
        {80, 0, NineTenths, 72},
        {57, 5, Tenth, 290},
        {57, 5, OneAndNineTenths, 393},  // 57 is no multiple of 10: no correction
        {66, 4, OneAndNineTenths, 389},
        {66, 0, NineTenths, 59},
        {400, 0, OneAndNineTenths, 759},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellEdge(c.size, c.index, c.offset), c.edge)
            << c.size << " x (" << c.index << " + offset " << static_cast<int>(c.offset) << ")";
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// The integer rule is the extended-precision computation itself, for every
// cell size and index a board picture could use.
TEST(CellEdge, AgreesWithExtendedPrecision) {
    const struct {
        EdgeOffset offset;
        double value;
    } offsets[] = {{Tenth, 0.1}, {NineTenths, 0.9}, {OneAndNineTenths, 1.9}};
    int mismatches = 0;
    for (const auto& o : offsets)
        for (int size = 1; size <= 400; ++size)
            for (int index = 0; index < 400; ++index) {
                const long double sum = static_cast<long double>(index) + o.value;
                const int extended = static_cast<int>(static_cast<long double>(size) * sum);
                if (CellEdge(size, index, o.offset) != extended && ++mismatches <= 5)
                    ADD_FAILURE() << size << " x (" << index << " + " << o.value << ")";
            }
    EXPECT_EQ(mismatches, 0);
}
#endif

}  // namespace
