#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    // The console runs in the user's locale; tests pin a UTF-8 one so results do not vary.
    if (!std::setlocale(LC_ALL, "C.UTF-8")) std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
