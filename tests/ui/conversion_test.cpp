/*
 * Two tables fix which texts StrToInt turns into an int, up to both ends of the 32-bit range, and
 * which it refuses with an EConvertError that quotes the text unchanged.
 */
#include <gtest/gtest.h>

#include <QString>

#include "forms/conversion.h"
#include "forms/exceptions.h"

namespace {

TEST(StrToInt, ConvertsDecimalIntegers) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"5", 5},
                 {"-3", -3},
                 {"+7", 7},
                 {" 12 ", 12},
                 {"007", 7},
                 {"-0", 0},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(StrToInt, RefusesOtherTextNamingIt) {
    for (const char* text :
         {"", "abc", "1.5", "12a", "--1", "+", "1 2", "2147483648", "-2147483649", "99999999999999999999", "５"}) {
        try {
            StrToInt(QString::fromUtf8(text));
            // Reached if nothing was thrown. An exception of another type passes the handler and
            // fails the test as well.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), std::string("'") + text + "' is not a valid integer value");
        }
    }
}

}  // namespace
