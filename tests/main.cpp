#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// One application object for the whole run: the GUI tests need it, and the
// picture tests use Qt's image readers as a second decoder.
int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
