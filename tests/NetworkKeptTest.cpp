/*
 * Checks that a taught network is not lost without a question, and that the status bar and sample
 * saving report what was done. The fixture supplies small files and dialog runners. DiscardTest
 * then combines each way of dropping a network with the states that need no question and with each
 * answer to it. A test sets saveAnswer and savePath before it acts, then reads saveQuestions and
 * compares weights bit for bit to see which network the window holds. The last test covers the
 * letter dialog on its own, without the main window.
 */
#include "MainFormFixture.h"

#include "GlyphSupport.h"
#include "NetSnapshot.h"
#include "SampleLetterDialog.h"
#include "platform/BmpCodec.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// A window with a pixel network and a sample folder of one sample, whose
// dialogs are played by runners: the save dialog confirms savePath (or
// cancels when it is empty), the open dialog confirms openPath.
class NetworkKeptTest : public MainFormTest {
protected:
    // The base fixture must run first, since it provides form. The window is shown because
    // expectTaken and expectKept read its visibility as the sign of whether it was closed. The
    // network is created last and stays untaught.
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        form->show();
        form->Session().SampleFolder = dir.filePath("samples") + "/";
        ASSERT_TRUE(QDir().mkpath(form->Session().SampleFolder));
        TBitmap sample(32, 32);
        sample.FillRect(8, 2, 16, 30, clBlack);
        write("samples/Т.bmp", EncodeBmp24(sample));
        // A classic file of 1024 zero values.
        write("zeros.net", std::vector<std::uint8_t>(8192, 0));
        // And one of 1024 values 1.0.
        std::vector<std::uint8_t> ones;
        // The eight bytes are the double 1.0 with the lowest byte first: its bits are
        // 0x3FF0000000000000, so F0 and 3F come at the end.
        for (int k = 0; k < 1024; ++k)
            ones.insert(ones.end(), {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
        // Must differ from zeros.net: the Load path reads zeros.net, and expectTaken could not
        // tell the two networks apart if both files held the same weights.
        write("ones.net", ones);
        // Both runners capture this and read the path when the dialog opens, so a test can change
        // savePath or openPath after the setup.
        form->SaveDialog.setRunner([this](QFileDialog &dialog) {
            if (savePath.isEmpty())
                return false;
            dialog.selectFile(savePath);
            return true;
        });
        form->OpenDialog.setRunner([this](QFileDialog &dialog) {
            dialog.selectFile(openPath);
            return true;
        });
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    }

public:
    // This and the helpers below are public because the DiscardPath and quiet lambdas are not
    // members of the fixture and reach it only through a reference.
    TMainForm &window() { return *form; }
    // A failed assertion here returns from this helper only; the calling test runs on, already
    // marked as failed.
    void write(const QString &name, const std::vector<std::uint8_t> &bytes)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }
    // One teaching pass over the one sample.
    void teach()
    {
        form->ArrTeachEdit->setText("1");
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    }
    // Sets the path before the click, because the click opens the dialog and the runner reads the
    // path at that moment. The path stays set afterwards.
    void save(const QString &name)
    {
        savePath = dir.filePath(name);
        QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    }
    // Works like save(), but on a taught, unsaved network the click first raises the question, so
    // saveAnswer decides whether the file is read at all.
    void load(const QString &name)
    {
        openPath = dir.filePath(name);
        QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    }

protected:
    QTemporaryDir dir;
    QString savePath;
    QString openPath;
};

// The ways a network can be discarded, and what shows that it was.
struct DiscardPath {
    // Becomes the suffix of the test's name, so it may hold only characters that GoogleTest
    // accepts there.
    const char *name;
    std::function<void(NetworkKeptTest &)> take;
};

// The base fixture is a plain one, so the parameter comes in through WithParamInterface instead of
// TestWithParam.
class DiscardTest : public NetworkKeptTest, public testing::WithParamInterface<DiscardPath> {
protected:
    void take() { GetParam().take(*this); }
    // The window still holds the pixel network with these weights.
    void expectKept(const std::vector<double> &weights)
    {
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->PixelKindItem->isChecked());
        EXPECT_EQ(form->Session().Network().Kind(), TNetKind::Pixel);
        ASSERT_TRUE(form->Net.Exists());
        EXPECT_TRUE(sameBits(weightsOf(form->Net), weights));
    }
    // The path went through: the window closed, or holds weights of another network.
    void expectTaken(const std::vector<double> &weights)
    {
        // Exit and closing the window end here: a closed window is proof enough, and its network
        // is not looked at.
        if (!form->isVisible())
            return;
        // Covers three outcomes: a new network or a loaded one has other weights, and after a
        // switch to the whole kind form->Net does not exist.
        EXPECT_FALSE(form->Net.Exists() && sameBits(weightsOf(form->Net), weights));
    }
};

// GoogleTest finds this by argument-dependent lookup. Without it a failure would print the raw
// bytes of the struct instead of the path's name.
void PrintTo(const DiscardPath &path, std::ostream *out)
{
    *out << path.name;
}

TEST_P(DiscardTest, AsksOnlyForATaughtUnsavedNetwork)
{
    const struct {
        const char *name;
        std::function<void(NetworkKeptTest &)> before;
    } quiet[] = {
        {"untaught", [](NetworkKeptTest &) {}},
        {"saved after teaching",
         [](NetworkKeptTest &t) {
             t.teach();
             t.save("taught.net");
         }},
        {"loaded after teaching",
         [](NetworkKeptTest &t) {
             // Loading over the taught network raises a question of its own. The counter is
             // cleared only after this step, so that question is not charged to the path under
             // test.
             t.teach();
             t.load("ones.net");
         }},
    };
    for (const auto &state : quiet) {
        SCOPED_TRACE(state.name);
        // The previous round may have closed the window or left it on the whole kind, so both are
        // put back before a new network is made.
        form->show();
        form->PixelKindItem->trigger();
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        state.before(*this);
        // Taken after the preparation, since teaching and loading both change the weights that
        // expectTaken compares against.
        const std::vector<double> weights = weightsOf(form->Net);
        saveQuestions = 0;
        take();
        EXPECT_EQ(saveQuestions, 0);
        expectTaken(weights);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(DiscardTest, EachAnswerToTheQuestionDoesWhatItSays)
{
    const struct {
        const char *name;
        TSaveAnswer answer;
        const char *savedAs; // the save dialog's answer; empty: cancelled
        bool taken;
    } answers[] = {
        {"cancel", TSaveAnswer::Cancel, "", false},
        {"save, its dialog cancelled", TSaveAnswer::Save, "", false},
        {"save", TSaveAnswer::Save, "kept.net", true},
        {"do not save", TSaveAnswer::DontSave, "", true},
    };
    for (const auto &row : answers) {
        SCOPED_TRACE(row.name);
        form->show();
        form->PixelKindItem->trigger();
        // After a row that was not taken, the old network is still unsaved and saveAnswer is
        // Cancel, so this click is itself declined. That does no harm: teach() goes on with the
        // kept network, and the weights and the counter are taken afresh below.
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        teach();
        const std::vector<double> weights = weightsOf(form->Net);
        saveQuestions = 0;
        saveAnswer = row.answer;
        // An empty savedAs gives an empty path, on which the save runner returns false as if the
        // dialog had been cancelled.
        savePath = *row.savedAs ? dir.filePath(QString::fromUtf8(row.savedAs)) : QString();
        // A file left by an earlier run of the row would satisfy the size check below without
        // anything being saved.
        if (!savePath.isEmpty())
            QFile::remove(savePath);
        take();
        EXPECT_EQ(saveQuestions, 1);
        if (row.taken)
            expectTaken(weights);
        else
            expectKept(weights);
        if (!savePath.isEmpty()) {
            // A pixel network is stored as 1024 doubles of 8 bytes, hence 8192.
            EXPECT_EQ(QFileInfo(savePath).size(), 8192);
        }
        if (!row.taken) {
            // Still unsaved: the next try asks again.
            saveAnswer = TSaveAnswer::Cancel;
            // The counter is not cleared in between, so one question from the first try and one
            // from this make 2. A refusal that marked the network as saved would leave it at 1.
            take();
            EXPECT_EQ(saveQuestions, 2);
            expectKept(weights);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DiscardTest,
    testing::Values(DiscardPath{"CreateNet", [](NetworkKeptTest &t) {
                                    QTest::mouseClick(t.window().CreateNetButton, Qt::LeftButton);
                                }},
                    DiscardPath{"OtherKind", [](NetworkKeptTest &t) { t.window().WholeKindItem->trigger(); }},
                    DiscardPath{"Load", [](NetworkKeptTest &t) { t.load("zeros.net"); }},
                    DiscardPath{"Exit", [](NetworkKeptTest &t) { t.window().N1->trigger(); }},
                    DiscardPath{"CloseTheWindow", [](NetworkKeptTest &t) { t.window().close(); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NetworkKeptTest, AWholeGlyphNetworkIsAskedForToo)
{
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    teach();
    // form->Net holds the pixel kind only, so the whole network's weights are read from its state.
    const std::vector<double> weights = form->Session().Network().State().letterWeights;
    saveAnswer = TSaveAnswer::Cancel;
    form->PixelKindItem->trigger();
    EXPECT_EQ(saveQuestions, 1);
    // Cancelling has to leave the menu mark on the whole kind too, although the click was on the
    // other item.
    EXPECT_TRUE(form->WholeKindItem->isChecked());
    EXPECT_TRUE(sameBits(form->Session().Network().State().letterWeights, weights));
}

// The status bar shows what the lesson says of the network held and of what
// was just done; a failed load shows its message in the window's box and
// leaves both fields as they were; a new network clears the old run's
// status while the answer field and the progress bar keep what they showed.
TEST_F(NetworkKeptTest, TheStatusBarShowsWhatTheLessonSays)
{
    EXPECT_EQ(form->NetworkText()->text(), "Нейрон на точку · не сохранена · проходов: 0");
    teach();
    EXPECT_EQ(form->NetworkText()->text(), "Нейрон на точку · не сохранена · проходов: 1");
    EXPECT_TRUE(form->StatusText()->text().startsWith("Обучение завершено"));
    save("урок.net");
    EXPECT_EQ(form->StatusText()->text(), "Сеть сохранена: урок.net (нейрон на точку).");
    // The field must equal the lesson's own summary, so its text after a save is not spelled out a
    // second time here.
    EXPECT_EQ(form->NetworkText()->text(), form->Session().NetworkSummary());

    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        SCOPED_TRACE(NetKindName(kind).toStdString());
        // On the second round the pixel network is taught and unsaved. The DontSave set on the
        // first round lets the switch go through.
        form->SelectKind(kind);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        teach();
        const QString status = form->StatusText()->text();
        const QString network = form->NetworkText()->text();
        errors.clear();
        // The network was just taught, so the load asks first. DontSave lets it reach the missing
        // file, and the failure must then leave the network held even though its loss was
        // accepted.
        saveAnswer = TSaveAnswer::DontSave;
        load("нет.net");
        EXPECT_EQ(errors, QStringList("File not found."));
        EXPECT_EQ(captions.last(), "VelmikOCR");
        EXPECT_EQ(form->Session().Network().Kind(), kind);
        EXPECT_EQ(form->StatusText()->text(), status);
        EXPECT_EQ(form->NetworkText()->text(), network);
    }

    form->SelectKind(TNetKind::Pixel);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    teach();
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    // Both values are read before the new network is created, to show that only the status text is
    // cleared by it.
    const QString answer = form->ResultEdit->text();
    const int bar = form->TeachProgressBar->value();
    ASSERT_FALSE(form->StatusText()->text().isEmpty());
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    EXPECT_EQ(form->StatusText()->text(), "");
    EXPECT_EQ(form->ResultEdit->text(), answer);
    EXPECT_EQ(form->TeachProgressBar->value(), bar);
    load("zeros.net");
    EXPECT_EQ(form->StatusText()->text(), "Сеть загружена: zeros.net (нейрон на точку).");
    EXPECT_EQ(form->NetworkText()->text(), form->Session().NetworkSummary());
}

// The letter of a sample: asked with the glyph and the right answer offered.
TEST_F(NetworkKeptTest, SavingASampleAsksItsLetter)
{
    form->N2->trigger();
    form->Image->picture().Canvas().FillRect(3, 3, 20, 20, clBlack);
    form->Image->changed();
    form->RightAnswerEdit->setText("а");
    const QString folder = form->Session().SampleFolder;
    TBitmap shown;
    QString offered;
    std::optional<QString> chosen;
    // Stands in for the letter dialog: it records what was offered and returns chosen. The
    // captures are by reference, so assigning chosen later changes the next answer.
    form->AskSampleLetter = [&](const TBitmap &glyph, const QString &letter, const QString &) {
        shown = glyph;
        offered = letter;
        return chosen;
    };
    // Differs from the offered letter on purpose: the file must be named after the answer, not
    // after the text in RightAnswerEdit.
    chosen = QStringLiteral("Ф");
    form->SaveSampleItem->trigger();
    EXPECT_EQ(shown, form->Image->picture().Canvas());
    EXPECT_EQ(offered, "а");
    EXPECT_TRUE(QFileInfo::exists(folder + "Ф_свой_1.bmp"));
    EXPECT_FALSE(QFileInfo::exists(folder + "А_свой_1.bmp"));
    EXPECT_EQ(form->StatusText()->text(), "Образец сохранён: Ф_свой_1.bmp");

    // An empty optional is a cancelled dialog, so the count of own samples stays at one.
    chosen.reset();
    form->SaveSampleItem->trigger();
    EXPECT_EQ(QDir(folder).entryList({"*_свой_*"}, QDir::Files).size(), 1);

    // An empty glyph is refused before its letter is asked.
    offered.clear();
    form->N2->trigger();
    // A letter is ready to be returned, so a missing file cannot be put down to a cancelled
    // dialog.
    chosen = QStringLiteral("Ф");
    form->SaveSampleItem->trigger();
    EXPECT_EQ(offered, "");
    EXPECT_EQ(errors, QStringList{"Образец не сохранён: рисунок пуст."});
    EXPECT_EQ(QDir(folder).entryList({"*_свой_*"}, QDir::Files).size(), 1);
}

TEST(SampleLetterDialogTest, TakesOnlyOneOfTheLettersAsItsCapital)
{
    EXPECT_EQ(SampleLetterOf("ж"), "Ж");
    EXPECT_EQ(SampleLetterOf("ё"), "Ё");
    EXPECT_EQ(SampleLetterOf("Я"), "Я");
    // The Latin A looks like the Cyrillic one but is a different character. The last entry has a
    // valid letter followed by a space: the text is not trimmed, so its length alone rules it out.
    for (const char *text : {"", "A", "a", "7", " ", "жж", "Ъ "})
        EXPECT_EQ(SampleLetterOf(QString::fromUtf8(text)), "") << text;

    const struct {
        const char *name;
        const char *offered;
        // For "фы" the first character replaces the selected А and becomes Ф; the second finds the
        // field full and is dropped, leaving Ф.
        const char *typed; // after the offered letter, which is selected
        const char *letter;
    } rows[] = {
        {"offered small", "ж", "", "Ж"},
        {"offered word", "Щука", "", "Щ"},
        {"typing replaces the selection", "А", "ф", "Ф"},
        {"small yo", "А", "ё", "Ё"},
        {"a latin letter is not taken", "А", "b", "А"},
        {"a digit is not taken", "А", "7", "А"},
        {"a second letter is not taken", "А", "фы", "Ф"},
        {"nothing offered", "7", "", ""},
        {"nothing offered, then a letter", "", "ы", "Ы"},
    };
    TBitmap glyph(32, 32);
    glyph.SetPixel(1, 1, clBlack);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TSampleLetterDialog dialog(glyph, QString::fromUtf8(row.offered));
        // With the whole text selected, the first accepted key replaces the offered letter.
        // Without the selection it would be a second letter and be refused.
        EXPECT_EQ(dialog.LetterEdit()->selectedText(), dialog.LetterEdit()->text());
        // QTest types Latin-1 keys only: Cyrillic ones are sent as the characters they carry.
        for (const QChar ch : QString::fromUtf8(row.typed)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            // sendEvent delivers the key before it returns, so an event on the stack is enough and
            // the field is up to date for the next character.
            QApplication::sendEvent(dialog.LetterEdit(), &press);
        }
        EXPECT_EQ(dialog.Letter(), QString::fromUtf8(row.letter));
        EXPECT_EQ(dialog.LetterEdit()->text(), QString::fromUtf8(row.letter));
        QAbstractButton *save = dialog.Buttons()->buttons().first();
        EXPECT_EQ(save->text(), "Сохранить");
        // The first character of an empty string is 0, so the button is expected to be disabled
        // exactly in the rows that end without a letter.
        EXPECT_EQ(save->isEnabled(), *row.letter != 0);
    }
}

} // namespace
