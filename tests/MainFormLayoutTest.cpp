/*
 * Checks the main window against fixed expectations: the place, kind, text and state of its
 * controls, its size, menus, shortcuts, focus order, fonts and colours. The tests reach the window
 * through the form that the MainFormTest fixture holds, and control() finds a widget by object
 * name for the table-driven comparison. The shortcut test also drives the window with keys and
 * mouse, so it swaps the file dialogs' runners before it sends the first key. DarkDesktopTest
 * repeats part of the colour checks under a changed application palette, which it must put back
 * because the palette is shared by the whole process.
 */
#include "MainFormFixture.h"

#include "GlyphSupport.h"
#include "HelpWindow.h"
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/Image.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QFileDialog>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>

namespace {
// One expected control. The strings are literals, so the rows own nothing, and the source must
// stay UTF-8 because text is decoded with QString::fromUtf8.
struct ControlRow {
    const char *name;
    // Compared through inherits(), so a widget of a derived class also matches.
    const char *kind;
    // Relative to the parent widget, as QWidget::geometry() reports it, so rows under different
    // parents can't be compared with each other.
    QRect geometry;
    // Effective state: isEnabled() is also false for a widget whose ancestor is disabled.
    bool enabled;
    const char *text; // caption, text or title; nullptr when it has none
};

// The window's controls as its layout table gives them.
const ControlRow Controls[] = {
    {"Image2", "TImage", {0, 0, 777, 65}, true, nullptr},
    {"PracticePage", "QTabWidget", {0, 64, 777, 537}, true, nullptr},
    {"GroupBox1", "QGroupBox", {3, 24, 510, 481}, true, "Образ"},
    {"GroupBox2", "QGroupBox", {520, 24, 244, 481}, true, "Действия"},
    {"Bevel1", "TBevel", {8, 96, 121, 10}, true, nullptr},
    {"Bevel5", "TBevel", {312, 16, 10, 457}, true, nullptr},
    {"Label1", "QLabel", {328, 192, 55, 13}, false, "Результат:"},
    {"Label2", "QLabel", {180, 84, 98, 13}, true, "Правильный ответ:"},
    {"Label4", "QLabel", {12, 160, 141, 13}, true, "Увеличенное изображение:"},
    {"OpenButton", "TBitBtn", {16, 112, 105, 25}, true, "Открыть"},
    {"ImagePanel", "QFrame", {48, 48, 34, 35}, true, nullptr},
    {"Image", "TImage", {1, 2, 32, 32}, true, nullptr},
    {"BigImagePanel", "QFrame", {11, 176, 295, 295}, true, nullptr},
    {"BigImage", "TImage", {3, 3, 288, 288}, true, nullptr},
    {"RecognizeButton", "TBitBtn", {328, 24, 169, 153}, false, "Распознать"},
    {"ResultEdit", "QLineEdit", {328, 208, 169, 37}, false, ""},
    {"RightAnswerEdit", "QLineEdit", {180, 100, 121, 37}, true, "А"},
    {"Bevel2", "TBevel", {16, 72, 217, 10}, true, nullptr},
    {"CreateNetLabel", "QLabel", {24, 56, 112, 13}, true, "Размер сети = 0 байт."},
    {"Bevel3", "TBevel", {16, 400, 217, 10}, true, nullptr},
    {"TeachLabel", "QLabel", {24, 368, 101, 13}, false, "Прогресс обучения:"},
    {"Bevel4", "TBevel", {16, 456, 217, 10}, true, nullptr},
    {"Label3", "QLabel", {24, 240, 65, 13}, false, "Обучить раз:"},
    {"CreateNetButton", "TBitBtn", {24, 24, 201, 25}, true, "Создать сеть"},
    {"SaveNetButton", "TBitBtn", {24, 416, 97, 41}, false, "Сохранить сеть"},
    {"LoadNetButton", "TBitBtn", {128, 416, 97, 41}, false, "Загрузить сеть"},
    {"TeachProgressBar", "QProgressBar", {24, 384, 201, 17}, false, nullptr},
    {"StopButton", "TBitBtn", {24, 288, 57, 73}, false, "Стоп"},
    {"ArrayTeachButton", "TBitBtn", {24, 88, 201, 145}, false, "Обучение выборкой"},
    {"ArrTeachEdit", "QLineEdit", {24, 256, 201, 21}, false, "20"},
    {"BitBtn1", "TBitBtn", {96, 288, 57, 73}, false, "Пусто"},
    {"BitBtn2", "TBitBtn", {168, 288, 57, 73}, false, "Пусто"},
    {"Image1", "TImage", {8, 32, 745, 449}, true, nullptr},
};

// Tries each widget class that carries a text in turn, since QWidget has no common accessor for
// it. Any other widget, or a null pointer, falls through to a null QString, which compares equal
// to "".
QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *box = qobject_cast<QGroupBox *>(widget))
        return box->title();
    return {};
}
}

TEST_F(MainFormTest, EveryControlHasTheLayoutsKindPlaceCaptionAndState)
{
    for (const ControlRow &row : Controls) {
        SCOPED_TRACE(row.name);
        auto *widget = control<QWidget>(row.name);
        // Fatal, because the lines below dereference the pointer: a missing control ends the whole
        // test and the later rows go unchecked.
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(row.kind)) << widget->metaObject()->className();
        EXPECT_EQ(widget->geometry(), row.geometry);
        EXPECT_EQ(widget->isEnabled(), row.enabled);
        // A nullptr text skips the comparison, while "" demands an empty one: ResultEdit must
        // start blank, but an image's row says nothing about text.
        if (row.text) {
            EXPECT_EQ(textOf(widget), QString::fromUtf8(row.text));
        }
    }
}

TEST_F(MainFormTest, WindowIsFixedWithTheClientAreaUnderTheMenuBar)
{
    EXPECT_EQ(form->windowTitle(), "Velmik OCR");
    // The menu bar's height depends on the style and font, so it is measured rather than written
    // down; only the 620 pixels beneath it are fixed.
    const int menuHeight = form->MainMenu1->sizeHint().height();
    EXPECT_EQ(form->minimumSize(), QSize(777, menuHeight + 620));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form->maximumSize(), form->minimumSize());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    // Shown first so that the window's layout has run and the heights below are real ones.
    form->show();
    // With the 19 pixels of the status bar this leaves 601 for the central widget, the same as the
    // bottom edge of PracticePage in the table, 64 + 537.
    EXPECT_EQ(form->centralWidget()->height() + form->StatusBar1->height(), 620);
    EXPECT_EQ(form->StatusBar1->height(), 19);
    auto *panel = form->StatusBar1->findChild<QLabel *>("StatusPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), 50);
    EXPECT_TRUE(panel->text().isEmpty());
}

TEST_F(MainFormTest, StartsOnTheTheoryPageWithTheNetworkControlsDisabled)
{
    EXPECT_EQ(form->PracticePage->currentWidget(), form->TheoryPage);
    EXPECT_EQ(form->PracticePage->tabText(0), "Распознование");
    EXPECT_EQ(form->PracticePage->tabText(1), "Теория");
    EXPECT_EQ(form->StopButton->Tag, 0);
    EXPECT_FALSE(form->StopRequested());
    EXPECT_EQ(form->TeachProgressBar->minimum(), 0);
    EXPECT_EQ(form->TeachProgressBar->maximum(), 100);
    EXPECT_EQ(form->TeachProgressBar->value(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainFormTest, MenuHasItsItemsWithStandardShortcutsAndNoAccelerators)
{
    const auto menus = form->MainMenu1->actions();
    // Fatal, as the indexing below would run past a shorter list.
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(menus[0]->text(), "Файл");
    EXPECT_EQ(menus[1]->text(), "Правка");
    EXPECT_EQ(menus[2]->text(), "Сеть");
    EXPECT_EQ(menus[3]->text(), "Вид");
    EXPECT_EQ(menus[4]->text(), "Помощь");
    // Comparing whole lists checks the order and also that nothing else has been added.
    EXPECT_EQ(menus[1]->menu()->actions(), (QList<QAction *>{form->UndoItem, form->RedoItem}));
    // The classic items, with the drawing's own between them.
    const auto file = form->A1->actions();
    ASSERT_EQ(file.size(), 12);
    EXPECT_EQ(file[0], form->N2);
    EXPECT_EQ(file[1], form->OpenItem);
    EXPECT_EQ(file[2], form->SaveSampleItem);
    EXPECT_EQ(file[3], form->CollectSamplesItem);
    EXPECT_EQ(form->CollectSamplesItem->text(), "Собрать образцы…");
    EXPECT_EQ(file[4]->objectName(), "ImportSamplesItem");
    EXPECT_EQ(file[4]->text(), "Взять образцы из картинок…");
    EXPECT_EQ(file[5]->objectName(), "SaveClassSamplesItem");
    EXPECT_EQ(file[6]->objectName(), "AddClassSamplesItem");
    EXPECT_EQ(file[8], form->PenMenu->menuAction());
    EXPECT_EQ(file[9], form->RecognizeWhileDrawingItem);
    EXPECT_EQ(file[10], form->N5);
    EXPECT_TRUE(form->N5->isSeparator());
    EXPECT_EQ(file[11], form->N1);
    EXPECT_EQ(form->N2->text(), "Новый рисунок");
    EXPECT_EQ(form->N1->text(), "Выход");
    EXPECT_EQ(form->N3->actions(), (QList<QAction *>{form->GuideItem, form->N4}));
    EXPECT_EQ(form->GuideItem->text(), "Руководство");
    EXPECT_EQ(form->N4->text(), "О Программе...");
    // The usual keys of a desktop program, shown in the menus.
    const QMap<QAction *, QString> keys{
        {form->N2, "Ctrl+N"},           {form->OpenItem, "Ctrl+O"},   {form->N1, "Ctrl+Q"},
        {form->RecognizeItem, "Ctrl+R"}, {form->TeachItem, "Ctrl+T"}, {form->StopItem, "Esc"},
        {form->SaveNetItem, "Ctrl+S"},   {form->LoadNetItem, "Ctrl+L"}, {form->GuideItem, "F1"},
        {form->UndoItem, "Ctrl+Z"},      {form->RedoItem, "Ctrl+Shift+Z"},
    };
    // The search is recursive and covers actions outside the table too. For those keys.value()
    // gives an empty string, so a new action with a shortcut fails here until it is added to keys.
    for (QAction *action : form->findChildren<QAction *>()) {
        EXPECT_EQ(action->shortcut().toString(), keys.value(action)) << action->objectName().toStdString();
        // Qt turns an ampersand in an action's text into an Alt accelerator.
        EXPECT_FALSE(action->text().contains('&')) << action->objectName().toStdString();
    }
    // shortcut() above returns just the first of several keys, so the full list is compared here.
    // Key_Return is the main key and Key_Enter the one on the keypad.
    EXPECT_EQ(form->RecognizeItem->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+R"), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}));
}

// Each key presses its command's button, which does nothing while disabled.
// The keys of the commands that need a network press their buttons, which
// a disabled button ignores; opening a picture and loading a network have
// dialogs of their own, which the keys open with or without a network.
TEST_F(MainFormTest, ShortcutsPressTheirButtons)
{
    // The file dialogs are cancelled, and a run finds no samples.
    form->OpenDialog.setRunner([](QFileDialog &) { return false; });
    form->SaveDialog.setRunner([](QFileDialog &) { return false; });
    // Captured by reference in the two runners below, so those runners must not be called after
    // this test body ends.
    int pictureDialogs = 0, networkDialogs = 0;
    // The comma operator counts the call, then returns false as a cancelled dialog does.
    form->PictureDialog.setRunner([&](QFileDialog &) { return ++pictureDialogs, false; });
    form->NetworkDialog.setRunner([&](QFileDialog &) { return ++networkDialogs, false; });
    // Deletes its folder when destroyed, so it has to live until the last key has been sent.
    QTemporaryDir empty;
    form->Session().SampleFolder = empty.path() + "/";
    form->show();
    QApplication::setActiveWindow(form.get());
    // Window shortcuts fire only in the active window; without this wait the keys could be lost
    // and the counts below would be wrong.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const struct {
        const char *keys;
        QAbstractButton *button;
        bool needsNetwork;
    } rows[] = {
        {"Ctrl+R", form->RecognizeButton, true}, {"Return", form->RecognizeButton, true},
        {"Ctrl+T", form->ArrayTeachButton, true}, {"Esc", form->StopButton, true},
        {"Ctrl+S", form->SaveNetButton, true},
    };
    // The order matters: the form is not rebuilt between passes, so the network made in the second
    // pass could not be taken away for a pass without one.
    for (const bool withNetwork : {false, true}) {
        if (withNetwork)
            QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.keys) + (withNetwork ? " with a network" : " without one"));
            // The menu shows the command as the button is.
            for (QAction *item : form->findChildren<QAction *>())
                if (item->shortcuts().contains(QKeySequence(QString::fromLatin1(row.keys)))) {
                    // Compared before the key is sent, since the command itself may change what is
                    // enabled.
                    EXPECT_EQ(item->isEnabled(), row.button->isEnabled());
                }
            // A new spy for each row starts from zero, so Ctrl+R and Return, which share a button,
            // are counted apart.
            QSignalSpy clicked(row.button, &QAbstractButton::clicked);
            QTest::keySequence(form.get(), QKeySequence(QString::fromLatin1(row.keys)));
            // Ctrl+S, for example, must give 0 clicks in the first pass and 1 in the second.
            EXPECT_EQ(clicked.count(), row.needsNetwork && !withNetwork ? 0 : 1);
        }
        SCOPED_TRACE(withNetwork ? "with a network" : "without one");
        QSignalSpy opened(form->OpenButton, &QAbstractButton::clicked);
        QSignalSpy loaded(form->LoadNetButton, &QAbstractButton::clicked);
        QTest::keySequence(form.get(), QKeySequence(QStringLiteral("Ctrl+O")));
        QTest::keySequence(form.get(), QKeySequence(QStringLiteral("Ctrl+L")));
        // The counters run on across both passes, so one dialog per pass makes 1 and then 2.
        EXPECT_EQ(pictureDialogs, withNetwork ? 2 : 1);
        EXPECT_EQ(networkDialogs, withNetwork ? 2 : 1);
        // The dialog opened although the button was never clicked: these keys don't go through the
        // buttons.
        EXPECT_EQ(opened.count(), 0);
        EXPECT_EQ(loaded.count(), 0);
    }
    QSignalSpy guide(form->GuideItem, &QAction::triggered);
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_EQ(guide.count(), 1);
    ASSERT_NE(form->HelpWindow(), nullptr);
    EXPECT_TRUE(form->HelpWindow()->isVisible());
}

// Tab goes down the glyph's column, then down the actions' as a lesson runs:
// create, teach, stop, keep.
TEST_F(MainFormTest, TabOrderFollowsTheLessonsWork)
{
    const QStringList expected{"OpenButton",     "RightAnswerEdit", "RecognizeButton", "ResultEdit", "CreateNetButton",
                               "ArrayTeachButton", "ArrTeachEdit",  "StopButton",      "BitBtn1",    "BitBtn2",
                               "SaveNetButton",  "LoadNetButton"};
    QStringList chain;
    QWidget *widget = form->PracticePage;
    for (int i = 0; i < expected.size(); ++i) {
        widget = widget->nextInFocusChain();
        // Passes over inner widgets and others not in the list. Disabled controls still count,
        // though a real Tab would skip them, so the order can be checked before a network exists.
        // The focus chain is a ring: if one expected control can't take focus, the walk comes
        // round to a name already seen and the lists differ.
        while (widget->focusPolicy() == Qt::NoFocus || !expected.contains(widget->objectName()))
            widget = widget->nextInFocusChain();
        chain << widget->objectName();
    }
    EXPECT_EQ(chain, expected);
}

TEST_F(MainFormTest, FontsHaveTheLayoutsPixelHeightsAndLetterFieldsAreLightYellow)
{
    // pixelSize() is -1 for a font set in points, so this also checks that the size was given in
    // pixels.
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_EQ(form->Label2->font().pixelSize(), 11);
    EXPECT_EQ(form->RecognizeButton->font().pixelSize(), 19);
    for (QLineEdit *edit : {form->ResultEdit, form->RightAnswerEdit}) {
        EXPECT_EQ(edit->font().pixelSize(), 24);
        EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 251, 156)) << edit->objectName().toStdString();
    }
    EXPECT_EQ(form->ArrTeachEdit->font().pixelSize(), 11);
    // Every label's text fits the width the layout gives it, give or take a
    // pixel or two of the replacement font.
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        // Label1, for example, is 55 wide, so its text may take up to 57 pixels.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() + 2)
            << label->objectName().toStdString();
    }
}

TEST_F(MainFormTest, MagnifiedViewShowsTheInitialGlyphFromTheStart)
{
    const TBitmap &glyph = form->Image->picture().Canvas();
    EXPECT_EQ(glyph.Width(), 32);
    EXPECT_EQ(glyph.Height(), 32);
    // The view is 288 pixels for 32 glyph pixels, a magnification of 9.
    EXPECT_EQ(form->BigImage->picture().Canvas(), MagnifyGlyph(glyph, 32, 32, 288, 288));
}

// On a desktop with a dark palette the window keeps the layout's light
// colours, and its text stays dark on them.
class DarkDesktopTest : public MainFormTest {
protected:
    // The dark palette is set before the base SetUp runs, so whatever that builds meets it from
    // the start, as on a dark desktop.
    void SetUp() override
    {
        saved = QApplication::palette();
        QPalette dark(QColor(53, 53, 53));
        dark.setColor(QPalette::Base, QColor(35, 35, 35));
        dark.setColor(QPalette::Text, Qt::white);
        // Must follow the plain Text line, because setColor() without a group writes all the
        // groups and would overwrite this grey with white.
        dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        MainFormTest::SetUp();
    }
    // Undoes SetUp in reverse order. Without the restore, later tests in the same process would
    // run with the dark palette.
    void TearDown() override
    {
        MainFormTest::TearDown();
        QApplication::setPalette(saved);
    }
    QPalette saved;
};

TEST_F(DarkDesktopTest, AnswerFieldsKeepDarkLettersOnTheirYellow)
{
    // Taken from the style, as QApplication::palette() is the dark one here.
    const QPalette light = QApplication::style()->standardPalette();
    for (QLineEdit *edit : {form->ResultEdit, form->RightAnswerEdit}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QPalette palette = edit->palette();
        // The groups are named explicitly, so the result doesn't depend on whether the field is
        // enabled; ResultEdit starts disabled.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(palette.color(group, QPalette::Base), QColor(255, 251, 156));
            // The difference is signed, so the letters must be darker than the field, not merely
            // different. The yellow's lightness is about 205, halfway between 255 and 156; the
            // desktop's white text, 255, would give about -50 and fail.
            EXPECT_GT(palette.color(group, QPalette::Base).lightness() - palette.color(group, QPalette::Text).lightness(), 100);
        }
        // Disabled, greyed as on a light desktop.
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), light.color(QPalette::Disabled, QPalette::Text));
    }
    for (QWidget *widget : {static_cast<QWidget *>(form->StatusBar1), static_cast<QWidget *>(form->MainMenu1),
                            static_cast<QWidget *>(form->Label2)}) {
        const QPalette palette = widget->palette();
        // The same signed test for the window colours: the dark desktop's own pair would give 53 -
        // 255 = -202.
        EXPECT_GT(palette.color(QPalette::Window).lightness() - palette.color(QPalette::WindowText).lightness(), 100)
            << widget->objectName().toStdString();
    }
    // A screen reader names the drawn controls.
    EXPECT_FALSE(form->Image->accessibleName().isEmpty());
    EXPECT_FALSE(form->BigImage->accessibleDescription().isEmpty());
}
