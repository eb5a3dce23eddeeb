// The main of the test programs without Qt (the plain C++ libraries): the users' locale in
// force, as the program has it once Qt has started, then every test.
#include <gtest/gtest.h>

#include "support/locale_utenti.h"

int main(int argc, char** argv)
{
    if (!locale_utenti::imposta()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
