// GoogleTest's main, with the C library's locale taken from the environment as the desktop
// program's toolkit takes it: run under LC_ALL=de_DE.UTF-8 or tr_TR.UTF-8, any number that
// is written or read through the C library's locale, or any letter cased through it, shows.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
