/*
 * Checks that InstallQtTranslations makes Qt's own dialog texts Russian, first by looking strings
 * up directly and then on a real button. Without Qt's Russian catalogue on the machine the test is
 * skipped, not failed.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {
bool haveRussianCatalogue()
{
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm"));
}
} // namespace

// The strings that were English in the program's file dialogs and boxes.
TEST(QtTranslations, FileDialogsAndStandardButtonsSpeakRussian)
{
    if (!haveRussianCatalogue())
        GTEST_SKIP() << "qt6-translations-l10n is not installed (bash scripts/setup.sh build installs it)";
    // Held until the test ends because the lookups below need it alive; destroying a QTranslator
    // also removes it from the application.
    const std::unique_ptr<QTranslator> translator(InstallQtTranslations(QCoreApplication::instance()));
    ASSERT_NE(translator, nullptr);

    struct Case {
        const char *context, *english, *russian;
    };
    for (const Case &text : {Case{"QFileDialog", "Look in:", "Перейти к:"},
                             Case{"QFileDialog", "File &name:", "&Имя файла:"},
                             Case{"QFileDialog", "Save As", "Сохранить как"},
                             Case{"QPlatformTheme", "Cancel", "Отмена"}})
        EXPECT_EQ(QCoreApplication::translate(text.context, text.english), QString::fromUtf8(text.russian))
            << text.context << " / " << text.english;

    // Built after the translator is installed, so the button's text is looked up with it in place.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
}
