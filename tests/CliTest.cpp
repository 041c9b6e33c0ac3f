/*
 * Runs the command line's commands on small folders of drawn letters and checks the exit code,
 * both output texts and the files left behind. Most tests call RunCli inside the test process with
 * string streams. Those that need raw bytes in arguments, or a real standard output, start the
 * built program as a child process. The fixture makes a fresh temporary folder with samples and
 * test pictures for each test, and a test then adds its own broken, empty or oddly named files.
 * Expected figures follow from the fixture's five pictures, so a change to them changes
 * percentages throughout.
 */
#include "cli/Cli.h"
#include "lessons/Robustness.h"
#include "network/PixelNetFile.h"
#include "network/WholeNetFile.h"
#include "network/WholeNetwork.h"
#include "platform/DirListing.h"
#include "teaching/Evaluation.h"
#include "teaching/RunSettings.h"

#include "FileTestSupport.h"
#include "PupilSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The texts are QStrings, already decoded. A test that has to see the bytes the program wrote uses
// ProcessResult instead.
struct CliResult {
    int code;
    QString out;
    QString err;
};

// Runs a command inside the test process, with no lesson handed in. Hooks set in this process,
// such as the one that makes a folder listing fail, therefore reach the command, which they would
// not do in a child process.
CliResult cli(QStringList args)
{
    QString out, err;
    // A QTextStream over a QString appends to that string directly, so out and err are complete
    // when the result is built, although the streams are destroyed only after it.
    QTextStream outStream(&out), errStream(&err);
    // The program's own name takes the first place, as in argv. An empty list from a test thus
    // becomes a command line with a name and no command.
    args.prepend(QStringLiteral("velmikocr-cli"));
    const int code = RunCli(args, outStream, errStream, false);
    return {code, out, err};
}

// Runs the command line program as a process of its own, its standard output
// on /dev/full or closed; gives its exit code and standard error.
std::pair<int, QString> runCliProcess(const QStringList &args, bool closedOutput)
{
    // Owns the bytes of the arguments. It has to live until execv, since argv below holds bare
    // pointers into these arrays.
    std::vector<QByteArray> bytes{QByteArray(VELMIK_CLI)};
    for (const QString &arg : args)
        bytes.push_back(QFile::encodeName(arg));
    // execv takes pointers to non-const char, which is why the loop goes over the arrays by
    // non-const reference. The pointers are taken once the list is complete, so that no later
    // growth can disturb them.
    std::vector<char *> argv;
    for (QByteArray &arg : bytes)
        argv.push_back(arg.data());
    // execv finds the end of the arguments by this null pointer, as it is given no count.
    argv.push_back(nullptr);
    // The child writes its standard error to end 1 and the parent reads it from end 0. Standard
    // output needs no pipe, because the tests that use this function make it unwritable.
    int pipeFds[2];
    // The code -1 is outside the range 0 to 255 of a real exit code, so a failure of the helper
    // cannot pass for an answer of the program.
    if (::pipe(pipeFds) != 0)
        return {-1, QStringLiteral("no pipe")};
    const pid_t child = ::fork();
    // This branch runs in the child. The pipe's own descriptors are closed once standard error is
    // a copy of the writing end, so that the copy alone keeps the pipe open. If execv returns, it
    // has failed, and _exit leaves with 127 without running the test program's exit handlers or
    // flushing its copied buffers.
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // The two cases fail with different errors: a write to a closed descriptor gives EBADF,
        // "Bad file descriptor", and a write to /dev/full gives ENOSPC, "No space left on device".
        if (closedOutput) {
            ::close(STDOUT_FILENO);
        } else {
            // /dev/full opens like an ordinary file and refuses what is written to it, which
            // imitates a full disk without filling one.
            const int full = ::open("/dev/full", O_WRONLY);
            ::dup2(full, STDOUT_FILENO);
            ::close(full);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent has closed its own writing end just above. Left open, it would keep the pipe
    // alive after the child's exit, and the reading below would wait for ever.
    QByteArray err;
    char buffer[4096];
    // Reads until the pipe ends, which read reports as 0. A positive count is appended, an
    // interrupted call (EINTR) is tried again, and another error ends the loop with what was read
    // so far.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            err.append(buffer, n);
        else if (errno != EINTR)
            break;
    ::close(pipeFds[0]);
    // The child is waited for after the pipe has been emptied. In the other order a child with
    // more to say than the pipe holds would block on its write while the parent blocked here.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which differs from ExitOk,
    // ExitFailure and ExitUsage as the tests expect them.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(err)};
}

// What the command line program, run as a process of its own with args as
// the bytes of its arguments, wrote and gave.
struct ProcessResult {
    int code;
    // Kept as bytes, since decoding would replace those that are no UTF-8 and hide what the
    // program printed. Tests decode them where they compare text.
    QByteArray out;
    QByteArray err;
};

// Takes the arguments as bytes, so a path may hold bytes that no QString can carry to the file
// system. Both outputs go to temporary files rather than pipes: a file does not fill up as a pipe
// does, so the parent can wait for the child first and read afterwards.
ProcessResult runCliBytes(const std::vector<QByteArray> &args)
{
    // The program's path is element 0 and serves both as the file to run and as the name the
    // program sees for itself.
    std::vector<QByteArray> bytes{QByteArray(VELMIK_CLI)};
    bytes.insert(bytes.end(), args.begin(), args.end());
    // As in runCliProcess, these pointers lead into bytes, which must neither grow nor go away
    // before execv.
    std::vector<char *> argv;
    for (QByteArray &arg : bytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // A file from tmpfile has no name to clean up and is deleted when it is closed, which contents
    // does below.
    FILE *out = std::tmpfile();
    FILE *err = std::tmpfile();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::fileno(out), STDOUT_FILENO);
        ::dup2(::fileno(err), STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reads back what the child wrote and closes the file. Parent and child share one file
    // position after the fork, so it stands at the end of the child's output and rewind has to
    // come before the reading.
    const auto contents = [](FILE *file) {
        QFile read;
        std::rewind(file);
        read.open(file, QIODevice::ReadOnly);
        const QByteArray data = read.readAll();
        // Closing the QFile does not close a FILE that was handed to it without the auto-close
        // flag, so fclose is still needed, and it is what deletes the temporary file.
        read.close();
        std::fclose(file);
        return data;
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
}

// Two letters that a whole-glyph network soon tells apart: a bar and a slab.
class CliTest : public testing::Test {
protected:
    // The folders have to exist before the pictures are written into them. Г is the bar and Д the
    // slab in both folders, apart from one picture misnamed on purpose.
    void SetUp() override
    {
        QDir(dir.path()).mkdir("samples");
        QDir(dir.path()).mkdir("test");
        writeGlyph(path("samples/Г_bar.bmp"), 14, 2, 17, 29);
        writeGlyph(path("samples/Д_slab.bmp"), 2, 12, 29, 19);
        // The test folder counts; what the network makes of new shapes is for
        // other tests.
        writeGlyph(path("test/Г_bar2.bmp"), 14, 2, 17, 29);
        writeGlyph(path("test/Д_slab2.bmp"), 2, 12, 29, 19);
        // The slab of Д under the name of Г. A network that tells the shapes apart reads it as Д,
        // which counts as an error, so the test folder gives 2 of 3 right, or 66.7%, and the line
        // "Г read as Д: 1".
        writeGlyph(path("test/Г_wrong.bmp"), 2, 12, 29, 19);
    }
    // Names are written in the source as UTF-8 and turned into an absolute path inside the
    // temporary folder, so tests do not depend on the working directory.
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Teaches a whole-glyph network the two letters and saves it as net.
    void teachLetters(const QString &net)
    {
        // Twenty passes without variations are enough for the two shapes to be read right, which
        // the tests that use this network rely on.
        const CliResult taught = cli({"teach", "--kind", "whole", "--passes", "20", "--variations", "0", "--samples",
                                      path("samples"), "--out", net});
        // A failed ASSERT leaves this helper but not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(taught.code, ExitOk) << taught.err.toStdString();
    }

    // Removed with its contents when the fixture is destroyed. GoogleTest makes a new fixture for
    // each test, so no file is carried from one test to the next.
    QTemporaryDir dir;
};

// The paths in these rows, such as "s", "t" and "a.net", are not created by the test. The expected
// answer is about the options, not about a missing file, so a check of usage has to come before
// the files are looked at.
TEST_F(CliTest, WrongUsageIsOneLineAndExitCodeTwo)
{
    const struct {
        const char *name;
        QStringList args;
        // The message without the program's name in front and the hint at --help behind, which the
        // loop adds alike for all rows.
        const char *message;
    } rows[] = {
        {"no command", {}, "no command: teach, recognise, evaluate, robustness or import"},
        {"unknown command", {"learn"}, "unknown command 'learn': teach, recognise, evaluate, robustness or import"},
        {"unknown option", {"teach", "--fast"}, "Unknown option 'fast'."},
        {"missing kind", {"teach", "--passes", "1"}, "teach needs --kind"},
        {"bad kind", {"evaluate", "--kind", "net"}, "--kind takes pixel, whole or deep, not 'net'"},
        {"passes not a number", {"teach", "--kind", "whole", "--passes", "x"},
         "--passes takes a whole number from 1, not 'x'"},
        {"no passes", {"teach", "--kind", "whole", "--passes", "0"}, "--passes takes a whole number from 1, not '0'"},
        {"foreign option", {"recognise", "--net", "a.net", "--kind", "whole", "p.bmp"}, "recognise takes no --kind"},
        {"no pictures", {"recognise", "--net", "a.net"}, "recognise needs at least one picture"},
        {"no test folder", {"evaluate", "--kind", "whole", "--passes", "1", "--samples", "s"},
         "evaluate needs at least one test folder"},
        {"variations for pixels", {"teach", "--kind", "pixel", "--variations", "2"}, "--variations is for --kind whole or deep"},
        {"rate for the deep kind", {"teach", "--kind", "deep", "--rate", "1/8"},
         "--rate is for --kind whole: the deep network keeps its rate of 0.001"},
        {"robustness without a network", {"robustness", "t"}, "robustness needs --net"},
        {"robustness without a folder", {"robustness", "--net", "a.net"}, "robustness needs at least one test folder"},
        {"unknown distortion", {"robustness", "--net", "a.net", "--distortion", "blur", "t"},
         "--distortion takes noise, shift, rotation or pen, not 'blur'"},
        {"robustness teaches nothing", {"robustness", "--net", "a.net", "--passes", "2", "t"},
         "robustness takes no --passes"},
        {"rate for pixels", {"teach", "--kind", "pixel", "--rate", "1/4"},
         "--rate is for --kind whole: the pixel network keeps its rate of 1/2"},
        {"rate no power of two", {"evaluate", "--kind", "whole", "--rate", "0.3"},
         "--rate takes a power of two from 1 down to 1/65536, as 1/8 or 0.125, not '0.3'"},
        {"rate too small", {"teach", "--kind", "whole", "--rate", "1/131072"},
         "--rate takes a power of two from 1 down to 1/65536, as 1/8 or 0.125, not '1/131072'"},
        {"rate no number", {"teach", "--kind", "whole", "--rate", "fast"},
         "--rate takes a power of two from 1 down to 1/65536, as 1/8 or 0.125, not 'fast'"},
        {"robustness has no rate", {"robustness", "--net", "a.net", "--rate", "1/2", "t"},
         "robustness takes no --rate"},
        {"import without a folder", {"import", "p.png"}, "import needs --out"},
        {"import without pictures", {"import", "--out", "own"}, "import needs at least one picture or folder of pictures"},
        {"import teaches nothing", {"import", "--out", "own", "--kind", "whole", "p.png"}, "import takes no --kind"},
        {"author of marks only", {"import", "--out", "own", "--author", "--", "p.png"},
         "--author takes a name with a letter or a digit, not '--'"},
        {"author without import", {"teach", "--kind", "whole", "--author", "Маша"}, "teach takes no --author"},
        {"test without a curve", {"teach", "--kind", "whole", "--passes", "1", "--samples", "s", "--out", "a.net",
                                  "--test", "t"},
         "--test is for --curve: it names the folder the curve tests after each pass"},
        {"curve over the network", {"teach", "--kind", "whole", "--passes", "1", "--samples", "s", "--out", "a.net",
                                    "--curve", "./a.net"},
         "--curve and --out name the same file './a.net'"},
        {"curve of no teaching", {"evaluate", "--kind", "whole", "--passes", "1", "--samples", "s", "--curve",
                                  "c.csv", "t"},
         "evaluate takes no --curve"},
    };
    // The rows share nothing, and the checks inside are EXPECTs, so a row that fails does not hide
    // the ones after it.
    for (const auto &row : rows) {
        const CliResult result = cli(row.args);
        EXPECT_EQ(result.code, ExitUsage) << row.name;
        // Comparing the whole text proves that there is one line and nothing beside it: a second
        // message or a usage text printed after it would fail the row.
        EXPECT_EQ(result.err, QStringLiteral("velmikocr-cli: %1 (see --help)\n").arg(QString::fromUtf8(row.message)))
            << row.name;
        EXPECT_TRUE(result.out.isEmpty()) << row.name;
    }
}

// Help that was asked for is an answer, not an error: it goes to standard output and the exit code
// is ExitOk.
TEST_F(CliTest, HelpNamesTheCommands)
{
    const CliResult result = cli({"--help"});
    EXPECT_EQ(result.code, ExitOk);
    // Fragments are looked for, not the full text, so the rest of the help can be reworded without
    // touching this test.
    for (const char *text : {"teach --kind pixel|whole", "recognise --net FILE.net", "evaluate --kind",
                             "robustness --net FILE.net", "--rate <R>", "[--curve FILE.csv [--test TESTDIR]]",
                             "--curve <FILE.csv>", "--test <TESTDIR>"})
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(text))) << text;
}

// Every failure names the file and says what is wrong in plain English, the
// system's words for a file error; no network file is written.
TEST_F(CliTest, FailuresNameTheFileAndTheReason)
{
    QFile bad(path("broken.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM not really");
    bad.close();
    // One hundred zero bytes are fewer than a network file of either kind holds, so the refusal
    // has to come from the length.
    writeBytes(path("short.net"), QByteArray(100, '\0'));
    // A whole-glyph file whose first byte is damaged.
    QByteArray damaged(WholeNetFile::Size, '\0');
    // The file has the full size and the right beginning before its first byte is changed. The
    // refusal can then come neither from the length nor from a beginning that bears no likeness to
    // the real one.
    damaged.replace(0, WholeNetFile::MagicSize, QByteArray(WholeNetFile::Magic, WholeNetFile::MagicSize));
    damaged[0] = 'X';
    writeBytes(path("damaged.net"), damaged);
    // A symbolic link that points to itself. Following it fails with ELOOP, whose text is "Too
    // many levels of symbolic links".
    ASSERT_TRUE(QFile::link(path("loop.net"), path("loop.net")));
    QDir(dir.path()).mkdir("empty");
    writeBytes(path("plain"), "x");
    // Opening a FIFO for writing waits for a reader by default, so a run that opened this one
    // plainly would hang rather than fail. The row expects "not a regular file" instead.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0644), 0);
    const QString whole[] = {"teach", "--kind", "whole", "--passes", "1", "--samples"};
    // Builds the arguments of a teaching run from a sample folder and an output path. The array
    // whole is captured by reference and has to outlive the calls, which are all made while the
    // table is filled.
    auto teach = [&whole](const QString &samples, const QString &out) {
        return QStringList(std::begin(whole), std::end(whole)) << samples << "--out" << out;
    };
    // The picture named here is a good one, so a failure has to come from the network file.
    auto recognise = [this](const QString &net) { return QStringList{"recognise", "--net", net, path("test/Г_bar2.bmp")}; };

    const struct {
        const char *name;
        QStringList args;
        QString message;
    } rows[] = {
        {"missing network file", recognise(path("none.net")), path("none.net") + ": No such file or directory"},
        {"folder as network file", recognise(path("samples")), path("samples") + ": Is a directory"},
        {"link loop as network file", recognise(path("loop.net")),
         path("loop.net") + ": Too many levels of symbolic links"},
        {"short network file", recognise(path("short.net")), path("short.net") + ": the file is cut short"},
        {"damaged whole-glyph file", recognise(path("damaged.net")),
         path("damaged.net") + ": damaged network file: its first bytes are altered"},
        {"missing sample folder", teach(path("none"), path("x.net")), path("none") + ": No such file or directory"},
        {"file as sample folder", teach(path("plain"), path("x.net")), path("plain") + ": Not a directory"},
        {"missing test folder",
         {"evaluate", "--kind", "whole", "--passes", "1", "--samples", path("samples"), path("none")},
         path("none") + ": No such file or directory"},
        {"no samples", teach(path("empty"), path("x.net")),
         path("empty") + ": no samples (files whose names begin with one of the 33 letters and contain \"bmp\")"},
        // --out is looked at before teaching: these would otherwise fail for
        // the empty folder.
        {"out in a missing folder", teach(path("empty"), path("none/x.net")),
         path("none/x.net") + ": No such file or directory"},
        {"out in a file", teach(path("empty"), path("plain/x.net")), path("plain/x.net") + ": Not a directory"},
        {"out is a folder", teach(path("empty"), path("samples")), path("samples") + ": Is a directory"},
        {"out is a FIFO", teach(path("empty"), path("fifo")), path("fifo") + ": not a regular file"},
    };
    // The rows run one after another in the same folder. None of them may create a file that a
    // later row expects to be missing.
    for (const auto &row : rows) {
        const CliResult result = cli(row.args);
        EXPECT_EQ(result.code, ExitFailure) << row.name;
        // Both sides are turned into std::string so that GoogleTest prints readable text when they
        // differ.
        EXPECT_EQ(result.err.toStdString(), ("velmikocr-cli: " + row.message + "\n").toStdString()) << row.name;
        EXPECT_TRUE(result.out.isEmpty()) << row.name;
    }
    // Looked at after all the rows: one wrongly written network in any of them would still be
    // lying here.
    EXPECT_FALSE(QFile::exists(path("x.net")));
    EXPECT_FALSE(QFile::exists(path("none/x.net")));
}

// A sample or test folder that cannot be listed is an error, not an empty
// folder: whether it fails at once or only when the run lists it.
TEST_F(CliTest, FolderThatCannotBeListedFails)
{
    const struct {
        const char *name;
        QStringList args;
        QString folder;
        // With 0 the first listing of the folder fails, with 1 the first succeeds and the second
        // fails. The row with 1 stands for a folder that is lost between the early look at it and
        // the pass that teaches from it.
        int failFrom; // the listing of the folder that fails first
    } rows[] = {
        {"sample folder", {"teach", "--kind", "pixel", "--passes", "1", "--samples", path("samples"), "--out",
                           path("x.net")}, path("samples"), 0},
        {"sample folder in a pass", {"teach", "--kind", "pixel", "--passes", "1", "--samples", path("samples"),
                                     "--out", path("x.net")}, path("samples"), 1},
        {"test folder", {"evaluate", "--kind", "pixel", "--passes", "1", "--samples", path("samples"), path("test")},
         path("test"), 0},
    };
    for (const auto &row : rows) {
        // The hook is given the folder as bytes, so the name to compare with is encoded in the
        // same way.
        const QByteArray refused = QFile::encodeName(row.folder);
        // Counts from 0 for each row, as failFrom is relative to the row's own run.
        int listings = 0;
        SetListingFailureForTesting([&](const QByteArray &folder) {
            // The prefix is tested first, so listings of other folders are neither refused nor
            // counted. With failFrom 1 the first listing compares 0 >= 1 and gives 0, no failure,
            // and the second compares 1 >= 1 and gives EACCES.
            return folder.startsWith(refused) && listings++ >= row.failFrom ? EACCES : 0;
        });
        const CliResult result = cli(row.args);
        // The hook is removed before the checks. It holds references to variables of this turn of
        // the loop and would otherwise stay in force for later runs in this process.
        SetListingFailureForTesting({});
        EXPECT_EQ(result.code, ExitFailure) << row.name;
        EXPECT_EQ(result.err.toStdString(), ("velmikocr-cli: " + row.folder + ": Permission denied\n").toStdString())
            << row.name;
        EXPECT_TRUE(result.out.isEmpty()) << row.name;
        // The second row fails after teaching has begun, so this also checks that a run broken off
        // in a pass leaves no network file.
        EXPECT_FALSE(QFile::exists(path("x.net"))) << row.name;
    }
}

TEST_F(CliTest, SampleFolderWithoutReadPermissionFails)
{
    // Root may list a folder whatever its permissions say, so the run would succeed and the test
    // would fail for no fault of the program.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root; the injected listing failure covers this case";
    // The folder keeps its write and search permission and loses the right to be read. Files in it
    // could still be opened by name, but their names cannot be listed.
    ASSERT_TRUE(QFile::setPermissions(path("samples"), QFile::WriteOwner | QFile::ExeOwner));
    const CliResult result =
        cli({"teach", "--kind", "whole", "--passes", "1", "--samples", path("samples"), "--out", path("x.net")});
    // Restored before the checks, since the temporary folder can be emptied at the end only if
    // this one can be listed.
    QFile::setPermissions(path("samples"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result.code, ExitFailure);
    EXPECT_EQ(result.err, "velmikocr-cli: " + path("samples") + ": Permission denied\n");
}

// A picture that fails is told with its name and the reason; the pictures
// after it are still read, and the exit code says that one failed.
TEST_F(CliTest, RecogniseGoesOnPastABadPicture)
{
    const QString net = path("letters.net");
    ASSERT_NO_FATAL_FAILURE(teachLetters(net));
    QFile whole(path("test/Д_slab2.bmp"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The first 1000 bytes of a good picture: it begins as a BMP should and ends too early, so the
    // fault is found while the picture is read and not by its first bytes.
    writeBytes(path("cut.bmp"), whole.read(1000));
    writeBytes(path("notes.txt"), "x");

    // Three bad pictures stand between two good ones. The answer for the last picture shows that
    // none of the failures stopped the run.
    const CliResult result = cli({"recognise", "--net", net, path("test/Г_bar2.bmp"), path("cut.bmp"),
                                  path("missing.bmp"), path("notes.txt"), path("test/Д_slab2.bmp")});
    EXPECT_EQ(result.code, ExitFailure);
    // Standard output holds nothing but the answers, a path and a letter with a tab between them,
    // so that the failures do not get mixed into what another program may read.
    EXPECT_EQ(result.out, path("test/Г_bar2.bmp") + "\tГ\n" + path("test/Д_slab2.bmp") + "\tД\n");
    EXPECT_EQ(result.err, "velmikocr-cli: " + path("cut.bmp") + ": the picture is cut short\n" + "velmikocr-cli: "
                              + path("missing.bmp") + ": No such file or directory\n" + "velmikocr-cli: "
                              + path("notes.txt") + ": not a picture file (unknown extension .txt)\n");
}

// The same options teach the same file, byte for byte; another seed or, for
// the whole-glyph kind, another rate another one.
TEST_F(CliTest, TheSameOptionsTeachTheSameNetworkAndASeedOrRateAnother)
{
    // Teaches with the given options and returns the bytes of the saved file, or an empty array if
    // it cannot be opened. ASSERT cannot be used here, as it returns without a value and the
    // lambda has to return one.
    const auto teach = [this](const QString &name, const QStringList &options) {
        QStringList args{"teach", "--passes", "6", "--samples", path("samples"), "--out", path(name.toUtf8())};
        const CliResult result = cli(args + options);
        EXPECT_EQ(result.code, ExitOk) << result.err.toStdString();
        QFile file(path(name.toUtf8()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const QString kind : {"pixel", "whole", "deep"}) {
        // Taught without --seed. The next line compares it with --seed 1, which pins the default
        // seed to 1.
        const QByteArray first = teach(kind + "1.net", {"--kind", kind});
        // Without this check two runs that both saved nothing would compare as equal and pass for
        // the same network.
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(teach(kind + "2.net", {"--kind", kind, "--seed", "1"}), first) << kind.toStdString();
        EXPECT_NE(teach(kind + "3.net", {"--kind", kind, "--seed", "2"}), first) << kind.toStdString();
        // The rate can be chosen for the whole-glyph kind alone; with the other two --rate is a
        // usage error. Giving the default rate in words must change nothing, while the rate 1 must
        // give another file.
        if (kind == "whole") {
            EXPECT_EQ(teach("whole4.net", {"--kind", kind, "--rate", RateText(TWholeNet::DefaultRate)}), first);
            EXPECT_NE(teach("whole5.net", {"--kind", kind, "--rate", "1"}), first);
        }
    }
}

// The curve's file and test folder are looked at before teaching: a bad one
// fails naming it, with no network written and an earlier curve kept.
TEST_F(CliTest, CurveFailuresNameTheFileAndWriteNothing)
{
    QDir(dir.path()).mkdir("empty");
    QDir(dir.path()).mkdir("badtest");
    // A good picture beside the broken one: the folder does have samples, so the failure has to be
    // about the broken file and has to name it, not the folder.
    writeGlyph(path("badtest/А_fine.bmp"), 2, 2, 20, 20);
    writeBytes(path("badtest/Б_broken.bmp"), "BM not really");
    writeBytes(path("plain"), "x");
    // Stands for the curve of an earlier run. The three rows with a bad test folder aim at this
    // file, and its text is compared at the end.
    writeBytes(path("old.csv"), "old curve");
    // The samples and --out are good in all rows, so what fails is the curve's path or the test
    // folder.
    const auto teach = [this](const QString &curve, const QStringList &more = {}) {
        return QStringList{"teach", "--kind", "whole", "--passes", "1", "--samples", path("samples"),
                           "--out", path("x.net"), "--curve", curve} + more;
    };
    const struct {
        const char *name;
        QStringList args;
        QString message;
    } rows[] = {
        {"curve in a missing folder", teach(path("none/c.csv")), path("none/c.csv") + ": No such file or directory"},
        {"curve in a file", teach(path("plain/c.csv")), path("plain/c.csv") + ": Not a directory"},
        {"curve is a folder", teach(path("empty")), path("empty") + ": Is a directory"},
        {"missing test folder", teach(path("old.csv"), {"--test", path("none")}),
         path("none") + ": No such file or directory"},
        {"test folder without samples", teach(path("old.csv"), {"--test", path("empty")}),
         path("empty") + ": no samples to test with (files whose names begin with one of the 33 letters and "
                         "contain \"bmp\")"},
        {"test folder with a broken picture", teach(path("old.csv"), {"--test", path("badtest")}),
         path("badtest/Б_broken.bmp") + ": the picture is cut short"},
    };
    for (const auto &row : rows) {
        const CliResult result = cli(row.args);
        EXPECT_EQ(result.code, ExitFailure) << row.name;
        EXPECT_EQ(result.err.toStdString(), ("velmikocr-cli: " + row.message + "\n").toStdString()) << row.name;
        EXPECT_TRUE(result.out.isEmpty()) << row.name;
    }
    // The first row names a file in the folder none, and the fourth names none as its test folder.
    // Neither run may create it.
    EXPECT_FALSE(QFile::exists(path("x.net")));
    EXPECT_FALSE(QFile::exists(path("none")));
    QFile old(path("old.csv"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The unchanged text shows that the look at the curve's path does not empty the file, as
    // opening it for plain writing would.
    EXPECT_EQ(old.readAll(), "old curve");
}

// The curve has a point before teaching, at each tenth of the first pass and
// after every pass; its last column is empty without --test and the test
// folder's share read right with it. Measuring teaches the same network.
TEST_F(CliTest, CurveGivesEveryPointAndTeachesTheSameNetwork)
{
    const QStringList teach{"teach", "--kind", "whole", "--passes", "3", "--variations", "0", "--samples",
                            path("samples")};
    // The same teaching without a curve, saved as the measure for both runs below.
    ASSERT_EQ(cli(teach + QStringList{"--out", path("plain.net")}).code, ExitOk);
    // The second turn writes the same two files again. An existing curve and an existing network
    // file are thus replaced without --force.
    for (const bool tested : {false, true}) {
        SCOPED_TRACE(tested);
        QStringList args = teach + QStringList{"--out", path("curved.net"), "--curve", path("curve.csv")};
        if (tested)
            args << "--test" << path("test");
        const CliResult result = cli(args);
        ASSERT_EQ(result.code, ExitOk) << result.err.toStdString();
        EXPECT_TRUE(result.out.endsWith("\nlearning curve → " + path("curve.csv") + "\n")) << result.out.toStdString();
        // Equal bytes prove that measuring leaves no trace in the teaching. A measurement that
        // drew from the same random numbers, or changed a weight, would show here.
        EXPECT_EQ(readAll(path("curved.net")), readAll(path("plain.net")));

        const QStringList lines = QString::fromUtf8(readAll(path("curve.csv"))).split(u'\n', Qt::SkipEmptyParts);
        // One line of headings, one point before teaching, nine tenths inside the first pass and
        // three ends of passes make 14. The sample folder holds two pictures, so the nine points
        // are written even where a tenth of a pass is less than one sample.
        ASSERT_EQ(lines.size(), 1 + 1 + 9 + 3);
        EXPECT_EQ(lines[0], "pass,samples,mean_squared_error,taught_right,test_right");
        // The end of the first pass is written "1", not "1.0", and the later passes have no
        // tenths.
        const QStringList at = {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", "2", "3"};
        // Point i stands on line i + 1, below the headings. The last index is 12 and its line is
        // 13, the last of the 14.
        for (int i = 0; i < int(at.size()); ++i) {
            const QStringList cells = lines[i + 1].split(u',');
            // An ASSERT, since the lines below read cells by number up to 4 and would run past the
            // end of a shorter list.
            ASSERT_EQ(cells.size(), 5) << lines[i + 1].toStdString();
            EXPECT_EQ(cells[0], at[i]);
            // Before teaching the error is not measured; from the first
            // sample on, every sample taught was asked first.
            EXPECT_EQ(cells[2].isEmpty(), i == 0) << i;
            EXPECT_FALSE(cells[3].isEmpty()) << i;
            EXPECT_EQ(cells[4].isEmpty(), !tested) << i;
        }
        if (tested) {
            // After the last pass, the saved network's own share.
            TWholeNetwork saved;
            ASSERT_TRUE(saved.Load(path("curved.net")));
            // The share is written with up to ten significant digits. The test formats its own
            // count in the same way and compares text with text, so no rounding tolerance is
            // needed.
            EXPECT_EQ(lines.last().split(u',')[4], QString::number(EvaluateFolder(saved, path("test")).Accuracy(), 'g', 10));
        }
    }
}

TEST_F(CliTest, TeachSavesANetworkThatRecogniseReads)
{
    const QString net = path("letters.net");
    // Written out rather than left to teachLetters, because this test also looks at what teach
    // prints.
    const CliResult taught = cli({"teach", "--kind", "whole", "--passes", "20", "--variations", "0", "--samples",
                                  path("samples"), "--out", net});
    ASSERT_EQ(taught.code, ExitOk) << taught.err.toStdString();
    ASSERT_TRUE(QFile::exists(net));
    // One line says what was done.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^taught 2 samples × 20 passes in \\d+\\.\\d s → %1\n$")
                                       .arg(QRegularExpression::escape(net)))
                    .match(taught.out)
                    .hasMatch())
        << taught.out.toStdString();
    // Both files in the folder are samples, so there is nothing to report as left out, and no
    // progress is shown either.
    EXPECT_TRUE(taught.err.isEmpty()) << taught.err.toStdString();

    // Another run of the command reads the file, so the letters it finds can come from nowhere but
    // the saved network.
    const CliResult read = cli({"recognise", "--net", net, path("test/Г_bar2.bmp"), path("test/Д_slab2.bmp")});
    ASSERT_EQ(read.code, ExitOk) << read.err.toStdString();
    EXPECT_EQ(read.out, path("test/Г_bar2.bmp") + "\tГ\n" + path("test/Д_slab2.bmp") + "\tД\n");
}

// The deep kind through every command: taught, saved in its own file,
// read back by recognise, robustness and evaluate.
TEST_F(CliTest, DeepNetworkIsTaughtSavedAndRead)
{
    const QString net = path("deep.net");
    const CliResult taught = cli({"teach", "--kind", "deep", "--passes", "8", "--variations", "1", "--samples",
                                  path("samples"), "--out", net});
    ASSERT_EQ(taught.code, ExitOk) << taught.err.toStdString();
    // The length 16 is given because the literal contains zero bytes, at the first of which a
    // plain C string would end. These first bytes tell the deep kind's file from the others, so a
    // change to them makes files already saved unreadable.
    EXPECT_EQ(readAll(net).left(16), QByteArray("VELMIK\xF1\x7F\x01\0\0\0\x03\0\0\0", 16));
    const CliResult read = cli({"recognise", "--net", net, path("test/Г_bar2.bmp"), path("test/Д_slab2.bmp")});
    ASSERT_EQ(read.code, ExitOk) << read.err.toStdString();
    EXPECT_EQ(read.out, path("test/Г_bar2.bmp") + "\tГ\n" + path("test/Д_slab2.bmp") + "\tД\n");
    // robustness is told no kind and has to find it from the file, as recognise does above.
    const CliResult robust = cli({"robustness", "--net", net, "--distortion", "shift", path("test")});
    EXPECT_EQ(robust.code, ExitOk) << robust.err.toStdString();
    EXPECT_TRUE(robust.out.contains("shift (pixels moved):")) << robust.out.toStdString();
    // evaluate takes no network file. It teaches a new one with the same options and then counts
    // the test folder, where the misnamed picture leaves 2 of 3.
    const CliResult evaluated = cli({"evaluate", "--kind", "deep", "--passes", "8", "--variations", "1", "--samples",
                                     path("samples"), path("test")});
    ASSERT_EQ(evaluated.code, ExitOk) << evaluated.err.toStdString();
    EXPECT_TRUE(evaluated.out.startsWith(QStringLiteral("accuracy: 66.7% %1 (2/3)\n").arg(path("test"))))
        << evaluated.out.toStdString();

    // A damaged deep file is refused as one, never read as pixel weights.
    QByteArray damaged = readAll(net);
    // One byte is changed and the length stays as it was, so the file can be known as a damaged
    // one by its beginning alone.
    damaged[1] = 'x';
    writeBytes(path("damaged.net"), damaged);
    const CliResult refused = cli({"recognise", "--net", path("damaged.net"), path("test/Г_bar2.bmp")});
    EXPECT_EQ(refused.code, ExitFailure);
    EXPECT_EQ(refused.err, QStringLiteral("velmikocr-cli: %1: damaged network file: its first bytes are altered\n")
                               .arg(path("damaged.net")));
}

// The figures robustness prints are those of the lesson's own count, for the
// same network and seed.
TEST_F(CliTest, RobustnessPrintsTheFiguresOfEachStrength)
{
    const QString net = path("letters.net");
    ASSERT_NO_FATAL_FAILURE(teachLetters(net));
    // A seed other than the default 1 is given, so the comparison below would fail if the command
    // ignored the option.
    const CliResult result = cli({"robustness", "--net", net, "--distortion", "shift", "--seed", "5", path("test")});
    ASSERT_EQ(result.code, ExitOk) << result.err.toStdString();

    // The expected figures are counted here by calling TryDistortion on the same file, pictures,
    // strengths and seed. They are not written down as constants, so the test survives a change of
    // the strengths and still catches a wrong printout.
    TWholeNetwork network;
    ASSERT_TRUE(network.Load(net));
    const std::vector<TLabelledGlyph> glyphs = LoadTestSamples(path("test"));
    // The expected text below has the number 3 written into it, so the count is settled first.
    ASSERT_EQ(glyphs.size(), 3u);
    const TRobustness expected = TryDistortion(network, glyphs, TDistortion::Shift, DefaultStrengths(TDistortion::Shift), 5);
    QString lines = QStringLiteral("robustness of %1 on %2 (3 samples), seed 5\nshift (pixels moved):\n").arg(net, path("test"));
    // The strength is padded to three places and the share has one decimal: a point with 2 of the
    // 3 read right gives "66.7% (2/3)".
    for (const TRobustnessPoint &point : expected.points)
        lines += QStringLiteral("  %1: %2% (%3/3)\n").arg(point.strength, 3).arg(100.0 * point.Accuracy(), 0, 'f', 1).arg(point.right);
    EXPECT_EQ(result.out, lines);
    // Unspoilt, the test folder reads as evaluate reads it.
    EXPECT_EQ(expected.points.front().right, 2);
}

TEST_F(CliTest, PixelNetworkFileIsTheClassic8192ByteFile)
{
    const QString net = path("pixels.net");
    ASSERT_EQ(cli({"teach", "--kind", "pixel", "--passes", "1", "--samples", path("samples"), "--out", net}).code,
              ExitOk);
    // The length is part of the format, since teach takes a file of 8192 bytes for a network when
    // it decides whether --out may be replaced.
    EXPECT_EQ(QFileInfo(net).size(), NetFileSize);
}

TEST_F(CliTest, EvaluateCountsAFolderOfFoldersAndEachOfThem)
{
    // Builds a folder that holds no pictures itself but two folders of them. Its own line sums up
    // both: 2 of 3 in print and 1 of 1 in strokes make 3 of 4, or 75.0%.
    QDir(dir.path()).mkdir("held");
    // The fixture's test folder is moved, not copied, so path("test") no longer exists in this
    // test.
    QDir(dir.path()).rename("test", "held/print");
    QDir(dir.path()).mkdir("held/strokes");
    // A copy of a picture the network is taught, which it is expected to read right. This gives a
    // folder with no confusions, and so no line below its figures.
    QFile::copy(path("samples/Г_bar.bmp"), path("held/strokes/Г_bar.bmp"));
    const CliResult result = cli({"evaluate", "--kind", "whole", "--passes", "20", "--variations", "0", "--samples",
                                  path("samples"), path("held")});
    ASSERT_EQ(result.code, ExitOk) << result.err.toStdString();
    // Each folder's figures come with its own confusions.
    EXPECT_EQ(result.out, QStringLiteral("accuracy: 75.0% %1 (3/4)\n"
                                         "  Г read as Д: 1\n"
                                         "accuracy: 66.7% %1/print (2/3)\n"
                                         "  Г read as Д: 1\n"
                                         "accuracy: 100.0% %1/strokes (1/1)\n")
                              .arg(path("held")));
}

TEST_F(CliTest, EvaluateCountsEveryTestFolderAndItsConfusions)
{
    // The sample folder is given a second time as a test folder. The two folders are counted
    // apart, in the order given, with no sum over both, unlike the folders inside one test folder.
    const CliResult result = cli({"evaluate", "--kind", "whole", "--passes", "20", "--variations", "0", "--samples",
                                  path("samples"), path("test"), path("samples")});
    ASSERT_EQ(result.code, ExitOk) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("accuracy: 66.7% %1 (2/3)\n"
                                         "  Г read as Д: 1\n"
                                         "accuracy: 100.0% %2 (2/2)\n")
                              .arg(path("test"), path("samples")));
}

// Each pupil of a folder of the class's own samples, left out in turn, through
// the program's own process: Вера's "Ж" is read only by the network taught
// with her samples.
TEST_F(CliTest, EvaluateByAuthorPrintsEachPupilsShares)
{
    const QString shipped = path("shipped"), own = path("own");
    ASSERT_TRUE(QDir().mkdir(shipped) && QDir().mkdir(own));
    // The same helper serves the lesson's own test of the check by pupil. The names and counts
    // expected below depend on what it writes.
    ASSERT_TRUE(pupil_support::writeClass(shipped, own));
    const ProcessResult result =
        runCliBytes({"evaluate", "--kind", "whole", "--passes", "20", "--samples", QFile::encodeName(shipped),
                     "--by-author", QFile::encodeName(own)});
    ASSERT_EQ(result.code, ExitOk) << result.err.toStdString();
    // The four pupils have 2, 1, 1 and 1 samples. Вера's one sample is lost when she is left out,
    // 0 of 1, and read when she is taught too, 1 of 1; hers is the single row followed by a
    // "hardest" line, as the others have no error to show.
    EXPECT_EQ(QString::fromUtf8(result.out),
              QStringLiteral("pupils of %1: 4; left out: taught on %2 and the other pupils' samples; with all: "
                             "taught with every pupil's; whole, 20 passes, seed 1\n"
                             "Аня\t2 samples\tleft out 100.0% (2/2)\twith all 100.0% (2/2)\n"
                             "Вера\t1 sample\tleft out 0.0% (0/1)\twith all 100.0% (1/1)\n"
                             "  hardest for Вера: Ж 0/1 (read as Д)\n"
                             "Пётр\t1 sample\tleft out 100.0% (1/1)\twith all 100.0% (1/1)\n"
                             "свой\t1 sample\tleft out 100.0% (1/1)\twith all 100.0% (1/1)\n")
                  .arg(own, shipped));
    // No progress bar but on a terminal.
    EXPECT_EQ(result.err, QByteArray());
}

// One refused call of evaluate --by-author. The name becomes part of the test's name, so it has to
// consist of letters, digits or underscores.
struct ByAuthorRefusal {
    const char *name;
    // OWN and SHIPPED stand for the two folders. The table is built before a temporary folder
    // exists, so the real paths are put in when the test runs.
    QStringList extra;   // beside --kind whole --passes 1 --samples shipped
    // File names to create. They may be none at all where the refusal does not depend on what the
    // folder holds.
    QStringList samples; // in own
    int code;
    const char *message; // %1 the own folder, %2 the shipped one
};

// Joins the fixture's temporary folder with a parameter, so each refusal runs as a test of its own
// with fresh folders.
class CliByAuthorTest : public CliTest, public testing::WithParamInterface<ByAuthorRefusal> {};

TEST_P(CliByAuthorTest, IsRefusedBeforeTeachingAndWritesNothing)
{
    const ByAuthorRefusal &kase = GetParam();
    const QString shipped = path("shipped"), own = path("own");
    ASSERT_TRUE(QDir().mkdir(shipped) && QDir().mkdir(own));
    // The shipped folder gets a good sample in all cases, so a refusal cannot come from a lack of
    // samples there.
    ASSERT_TRUE(pupil_support::writeGlyph(shipped + "/Г_bar.bmp", pupil_support::bar()));
    // The same bar is drawn for all names. The check by pupil goes by the letter and the author in
    // the name here, and the shape plays no part in a refusal.
    for (const QString &name : kase.samples)
        ASSERT_TRUE(pupil_support::writeGlyph(own + "/" + name, pupil_support::bar()));
    QStringList args{"evaluate", "--kind", "whole", "--passes", "1", "--samples", shipped};
    // A copy of the argument is changed, as the parameter is constant. An argument such as
    // "OWN/none" becomes a path inside the own folder.
    for (const QString &arg : kase.extra)
        args << QString(arg).replace("OWN", own).replace("SHIPPED", shipped);
    const CliResult result = cli(args);
    EXPECT_EQ(result.code, kase.code);
    EXPECT_EQ(result.out, QString());
    // Plain replacement is used rather than arg because the messages differ in the marks they
    // contain: most have no %2, and the usage error about --out has neither.
    EXPECT_EQ(result.err, QString::fromUtf8(kase.message).replace("%1", own).replace("%2", shipped));
    // The number of files is as it was before the run. In the case that gives --out as "OWN/x.net"
    // a written network would raise it by one.
    EXPECT_EQ(QDir(own).entryList(QDir::Files).size(), kase.samples.size());
}

// What can be told from the options and the paths ends with ExitUsage, and what depends on the
// folder's contents with ExitFailure. "Маша" and "маша" count as one pupil, so two files are still
// too few, and a trailing slash does not make the shipped folder another one.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CliByAuthorTest,
    testing::Values(
        ByAuthorRefusal{"NoPupil", {"--by-author", "OWN"}, {"notes.bmp"}, ExitFailure,
                        "velmikocr-cli: %1: no samples of pupils (files whose names begin with one of the 33 letters "
                        "and contain \"bmp\", named LETTER_AUTHOR_N.bmp)\n"},
        ByAuthorRefusal{"OnePupil", {"--by-author", "OWN"}, {"А_Маша_1.bmp", "Б_маша_2.bmp"}, ExitFailure,
                        "velmikocr-cli: %1: all its samples are one pupil's (Маша): leaving one pupil out needs two "
                        "at least\n"},
        ByAuthorRefusal{"TestFolders", {"--by-author", "OWN", "OWN"}, {"А_Маша_1.bmp", "Б_Коля_1.bmp"}, ExitUsage,
                        "velmikocr-cli: evaluate --by-author takes no test folders: it tests each pupil on their own "
                        "samples (see --help)\n"},
        ByAuthorRefusal{"SameFolder", {"--by-author", "SHIPPED/"}, {"А_Маша_1.bmp", "Б_Коля_1.bmp"}, ExitUsage,
                        "velmikocr-cli: --by-author and --samples name the same folder '%2/': the pupils' samples are "
                        "to be kept apart from the samples every network is taught (see --help)\n"},
        ByAuthorRefusal{"Missing", {"--by-author", "OWN/none"}, {}, ExitFailure,
                        "velmikocr-cli: %1/none: No such file or directory\n"},
        ByAuthorRefusal{"Out", {"--by-author", "OWN", "--out", "OWN/x.net"}, {}, ExitUsage,
                        "velmikocr-cli: evaluate --by-author takes no --out (see --help)\n"}),
    [](const testing::TestParamInfo<ByAuthorRefusal> &info) { return std::string(info.param.name); });

// The command line takes as samples the names that begin with one of the 33
// letters, either case, whatever the kind; the rest are left out, counted in
// one line, or listed with --verbose. A name that is no UTF-8 opens.
TEST_F(CliTest, SamplesAreNamedByTheirLetterAndTheRestAreCounted)
{
    // Taught before the stray files are added, from the two real samples alone. It is the measure
    // for the network taught among them.
    const QString plain = path("plain.net");
    ASSERT_EQ(cli({"teach", "--kind", "whole", "--passes", "3", "--variations", "0", "--samples", path("samples"),
                   "--out", plain})
                  .code,
              ExitOk);
    // The copies are good pictures, so they are left out for their names and for nothing else: a
    // digit, a leading dot, a Latin letter and a character that is no letter.
    for (const char *name : {"1.bmp", ".hidden.bmp", "Latin.bmp", "\xF0\x9F\x98\x80.bmp"})
        QFile::copy(path("samples/Г_bar.bmp"), path("samples/") + QString::fromUtf8(name));
    // Begins with a Latin letter too, but is counted under the missing "bmp". A file is thus
    // reported for one reason, and the parts of the count add up: 1 and 4 make 5.
    writeBytes(path("samples/notes.txt"), "x");
    // A folder is not a file left out: the short count stays at 5, while --verbose names it in a
    // line of its own.
    QDir(dir.path()).mkdir("samples/sub");

    for (const char *kind : {"whole", "pixel"}) {
        const QString net = path("net.net");
        QStringList args{"teach", "--kind", kind, "--passes", "3", "--samples", path("samples"), "--out", net};
        // The pixel kind refuses --variations as wrong usage, so the option is added for the
        // whole-glyph kind alone.
        if (QLatin1StringView(kind) == "whole")
            args << "--variations" << "0";
        const CliResult quiet = cli(args);
        ASSERT_EQ(quiet.code, ExitOk) << kind << quiet.err.toStdString();
        EXPECT_TRUE(quiet.out.startsWith("taught 2 samples × 3 passes")) << kind;
        EXPECT_EQ(quiet.err.toStdString(), "velmikocr-cli: " + path("samples").toStdString() + ": 5 files left out (1 without \"bmp\" in the name, "
                                 "4 whose name does not begin with one of the 33 letters; --verbose lists them)\n")
            << kind;
        // Compared for the whole-glyph kind alone, as plain.net was taught with that kind and
        // these options.
        if (QLatin1StringView(kind) == "whole") {
            EXPECT_EQ(readAll(net), readAll(plain)) << "the files left out changed the network";
        }
    }

    const CliResult verbose = cli({"teach", "--kind", "whole", "--passes", "1", "--variations", "0", "--samples",
                                   path("samples"), "--out", path("net.net"), "--verbose"});
    ASSERT_EQ(verbose.code, ExitOk);
    QStringList lines = verbose.err.split(u'\n', Qt::SkipEmptyParts);
    // The order in which a folder lists its files is not fixed, so the lines are sorted before
    // they are compared. The expected list below has to be kept in the same order.
    lines.sort();
    const QString prefix = "velmikocr-cli: " + path("samples/");
    const QString noLetter = ": left out: its name does not begin with one of the 33 letters";
    // Six lines, for the five files and the folder. The list takes the place of the line with the
    // count, which would otherwise be a seventh.
    EXPECT_EQ(lines, QStringList({prefix + ".hidden.bmp" + noLetter, prefix + "1.bmp" + noLetter,
                                  prefix + "Latin.bmp" + noLetter, prefix + "notes.txt: left out: no \"bmp\" in its name",
                                  prefix + "sub: left out: a folder",
                                  prefix + QString::fromUtf8("\xF0\x9F\x98\x80.bmp") + noLetter}));
}

TEST_F(CliTest, NamesThatAreNoUtf8AreTaughtAndTested)
{
    // "Д_" in UTF-8, then "été" in Latin-1: no UTF-8, shown with U+FFFD.
    for (const char *folder : {"samples", "test"}) {
        // The copy is made under a plain name first, because QFile takes names as text and cannot
        // express the one wanted.
        ASSERT_TRUE(QFile::copy(path("samples/Д_slab.bmp"), path("copy.bmp")));
        const QByteArray raw = QFile::encodeName(path(folder)) + "/\xD0\x94_\xE9t\xE9.bmp";
        // The system's rename takes bytes as they are, which puts the Latin-1 bytes into the name
        // unchanged.
        ASSERT_EQ(::rename(QFile::encodeName(path("copy.bmp")).constData(), raw.constData()), 0);
    }
    // The letter is read from the start of the name, which is good UTF-8, so the sample counts
    // although the rest of its name is not: two samples become three.
    const CliResult taught = cli({"teach", "--kind", "whole", "--passes", "1", "--variations", "0", "--samples",
                                  path("samples"), "--out", path("x.net")});
    ASSERT_EQ(taught.code, ExitOk) << taught.err.toStdString();
    EXPECT_TRUE(taught.out.startsWith("taught 3 samples")) << taught.out.toStdString();
    EXPECT_TRUE(taught.err.isEmpty()) << taught.err.toStdString();

    const CliResult tested = cli({"evaluate", "--kind", "whole", "--passes", "20", "--variations", "0", "--samples",
                                  path("samples"), path("test")});
    ASSERT_EQ(tested.code, ExitOk) << tested.err.toStdString();
    // Four pictures now, with the misnamed one still wrong: 3 of 4. The file with the odd name has
    // to be opened and read right for this figure.
    EXPECT_TRUE(tested.out.startsWith(QStringLiteral("accuracy: 75.0% %1 (3/4)\n").arg(path("test"))))
        << tested.out.toStdString();
    // The temporary folder's removal goes by names as text, which these are not.
    for (const char *folder : {"samples", "test"})
        ::unlink((QFile::encodeName(path(folder)) + "/\xD0\x94_\xE9t\xE9.bmp").constData());
}

// teach refuses, before teaching, an --out whose replacement loses what it
// holds: a sample of its own folder (by a link too), a new file by a
// sample's name there, a file that is no network file; --force replaces it.
// A network file of either kind, or an empty file, is replaced.
TEST_F(CliTest, TeachLeavesAnOutThatIsNoNetworkFileAsItIs)
{
    // Kept for the last check. Two rows aim at this picture, one by its name and one through a
    // link, and neither may change it.
    const QByteArray sample = readAll(path("samples/Г_bar.bmp"));
    writeBytes(path("notes.txt"), "the class's notes");
    // Known as a network by its length alone, since the refusal's text asks for no more than 8192
    // bytes. What the bytes hold does not matter.
    writeBytes(path("classic.net"), QByteArray(NetFileSize, '\x01'));
    writeBytes(path("empty.net"), QByteArray());
    // The right length and the right beginning with zeros after it. This is enough for the file to
    // be taken for a whole-glyph network and replaced.
    QByteArray whole(WholeNetFile::Size, '\0');
    whole.replace(0, WholeNetFile::MagicSize, QByteArray(WholeNetFile::Magic, WholeNetFile::MagicSize));
    writeBytes(path("whole.net"), whole);
    // The link has an innocent name outside the sample folder, so comparing paths as text would
    // not find that it leads to a sample.
    ASSERT_TRUE(QFile::link(path("samples/Г_bar.bmp"), path("link.net")));
    const QString notNetwork = ": not a network file (neither a whole-glyph network file nor 8192 bytes); "
                               "not replaced (--force replaces it)\n";
    const struct {
        const char *name;
        // Relative to the temporary folder. The row with --force comes last because it replaces
        // the notes that an earlier row expects to find untouched.
        const char *out;
        bool force;
        QString err; // empty: taught and saved
    } rows[] = {
        {"a sample of the run", "samples/Г_bar.bmp", false,
         ": a sample this run teaches; not replaced (--force replaces it)\n"},
        {"a link to a sample", "link.net", false, ": a sample this run teaches; not replaced (--force replaces it)\n"},
        {"a new sample", "samples/Д_net.bmp", false,
         ": a sample's name in " + path("samples") + ", which later runs would teach as one (--force writes it)\n"},
        {"a text file", "notes.txt", false, notNetwork},
        {"a classic network file", "classic.net", false, {}},
        {"a whole-glyph network file", "whole.net", false, {}},
        {"an empty file", "empty.net", false, {}},
        {"a text file, forced", "notes.txt", true, {}},
    };
    for (const auto &row : rows) {
        const QString out = path(row.out);
        // A mark stands for a file that does not exist, so one comparison after the run covers
        // both cases: an old file keeps its bytes, and the new name samples/Д_net.bmp is not
        // created.
        const QByteArray before = QFile::exists(out) ? readAll(out) : QByteArray("<none>");
        std::vector<QByteArray> args{"teach", "--kind", "pixel", "--passes", "1", "--samples",
                                     QFile::encodeName(path("samples")), "--out", QFile::encodeName(out)};
        if (row.force)
            args.push_back("--force");
        const ProcessResult result = runCliBytes(args);
        if (row.err.isEmpty()) {
            EXPECT_EQ(result.code, ExitOk) << row.name << ": " << result.err.toStdString();
            // The new file has the pixel kind's length, also where a whole-glyph file stood
            // before. The kind taught decides the format, not the file that is replaced.
            EXPECT_EQ(QFileInfo(out).size(), NetFileSize) << row.name;
            continue;
        }
        EXPECT_EQ(result.code, ExitFailure) << row.name;
        EXPECT_EQ(QString::fromUtf8(result.err), "velmikocr-cli: " + out + row.err) << row.name;
        EXPECT_TRUE(result.out.isEmpty()) << row.name;
        EXPECT_EQ(QFile::exists(out) ? readAll(out) : QByteArray("<none>"), before) << row.name;
    }
    // Checked once more after all the rows, including those that did write, so that no row reached
    // the sample by another way.
    EXPECT_EQ(readAll(path("samples/Г_bar.bmp")), sample);
}

// A test folder without a sample is refused as teach refuses a sample folder
// without one, by evaluate before it teaches and by robustness.
TEST_F(CliTest, TestFolderWithoutSamplesIsRefused)
{
    const QString net = path("letters.net");
    ASSERT_NO_FATAL_FAILURE(teachLetters(net));
    QDir(dir.path()).mkdir("empty");
    // A folder in a folder with nothing but a text file at the bottom. It is not empty, so the
    // refusal has to come from counting samples and not from finding no entries.
    QDir(dir.path()).mkpath("notes/deeper");
    writeBytes(path("notes/deeper/readme.txt"), "x");
    for (const char *folder : {"empty", "notes"}) {
        const QByteArray test = QFile::encodeName(path(folder));
        // Two commands for each of the two folders make four runs. evaluate has good samples and
        // robustness a good network, so the test folder alone is at fault.
        const std::vector<QByteArray> commands[] = {
            {"evaluate", "--kind", "whole", "--passes", "1", "--samples", QFile::encodeName(path("samples")), test},
            {"robustness", "--net", QFile::encodeName(net), test},
        };
        for (const auto &args : commands) {
            const ProcessResult result = runCliBytes(args);
            EXPECT_EQ(result.code, ExitFailure) << args[0].constData() << " " << folder;
            // The message names the folder that was given, also when the search went down into
            // deeper ones.
            EXPECT_EQ(QString::fromUtf8(result.err),
                      "velmikocr-cli: " + path(folder)
                          + ": no samples (files whose names begin with one of the 33 letters and contain \"bmp\")\n")
                << args[0].constData() << " " << folder;
            EXPECT_TRUE(result.out.isEmpty()) << args[0].constData() << " " << folder;
        }
    }
}

// A test folder's folders are looked into 16 deep: a sample there counts, and
// a folder deeper is named on standard error, its samples left out.
TEST_F(CliTest, FoldersTooDeepInATestFolderAreNamed)
{
    const QString net = path("letters.net");
    ASSERT_NO_FATAL_FAILURE(teachLetters(net));
    // Grows into test/d1/d2 and so on down to d17, the first level that is not looked into.
    QString deepest = path("test");
    for (int depth = 1; depth <= 17; ++depth)
        deepest += QStringLiteral("/d%1").arg(depth);
    ASSERT_TRUE(QDir().mkpath(deepest));
    // Cutting the last part off gives the folder d16, the deepest whose pictures still count.
    const QString sixteen = deepest.left(deepest.lastIndexOf(u'/'));
    ASSERT_TRUE(QFile::copy(path("samples/Г_bar.bmp"), sixteen + "/Г_16.bmp"));
    ASSERT_TRUE(QFile::copy(path("samples/Г_bar.bmp"), deepest + "/Г_17.bmp"));
    const ProcessResult result = runCliBytes({"robustness", "--net", QFile::encodeName(net), "--distortion", "shift",
                                              QFile::encodeName(path("test"))});
    ASSERT_EQ(result.code, ExitOk) << result.err.toStdString();
    // The fixture's three pictures and Г_16.bmp make 4. With Г_17.bmp it would be 5, and a limit
    // one level too early would give 3.
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("robustness of %1 on %2 (4 samples)").arg(net, path("test")).toUtf8()))
        << result.out.toStdString();
    // The whole text is compared, so the folder is named once and nothing else is said.
    EXPECT_EQ(QString::fromUtf8(result.err),
              "velmikocr-cli: " + deepest + ": not looked into: more than 16 folders deep\n");
}

// Paths are the bytes given, whether or not they are UTF-8: a sample folder
// and an --out, a network and pictures, a missing folder; printed back with
// \xNN for each byte that is no UTF-8 and for control characters.
TEST_F(CliTest, PathsAreTheBytesGiven)
{
    const QByteArray base = QFile::encodeName(dir.path()) + '/';
    // The byte FF does not occur in UTF-8, so this name cannot be turned into text and back
    // without loss.
    const QByteArray samples = base + "d\xff";
    const QByteArray net = base + "o\xff.net";
    // The fixture's sample folder is given the odd name for the length of the test. The last lines
    // undo it, as removing the temporary folder goes by names as text.
    ASSERT_EQ(::rename(QFile::encodeName(path("samples")).constData(), samples.constData()), 0);
    // The readable part in front of the odd names. The expected messages are put together from it
    // and the escapes.
    const QString shown = dir.path() + '/';

    const ProcessResult taught =
        runCliBytes({"teach", "--kind", "whole", "--passes", "20", "--variations", "0", "--samples", samples, "--out", net});
    ASSERT_EQ(taught.code, ExitOk) << taught.err.toStdString();
    // The doubled backslash in the source is one in the output: the byte FF is printed as the four
    // characters \xFF, which stay readable on a terminal.
    EXPECT_TRUE(taught.out.endsWith(("→ " + shown + "o\\xFF.net\n").toUtf8())) << taught.out.toStdString();
    struct stat info;
    // Asked of the system with the same bytes, since QFileInfo would need the name as text.
    EXPECT_EQ(::stat(net.constData(), &info), 0);
    EXPECT_EQ(info.st_size, WholeNetFile::Size);
    // This is the name that would appear if the path were decoded and encoded again on its way,
    // with the replacement character for the bad byte.
    EXPECT_FALSE(QFile::exists(shown + QString::fromUtf8("o\uFFFD.net")));

    // The second picture does not exist and has a control character in its name. The run ends with
    // ExitFailure because of it, but the first picture is still answered.
    const ProcessResult read = runCliBytes({"recognise", "--net", net, samples + "/Д_slab.bmp", base + "p\x01q.bmp"});
    EXPECT_EQ(read.code, ExitFailure);
    EXPECT_EQ(QString::fromUtf8(read.out), shown + "d\\xFF/Д_slab.bmp\tД\n");
    EXPECT_EQ(QString::fromUtf8(read.err), "velmikocr-cli: " + shown + "p\\x01q.bmp: No such file or directory\n");

    const ProcessResult missing = runCliBytes({"teach", "--kind", "pixel", "--passes", "1", "--samples",
                                               base + "n\xff", "--out", base + "x.net"});
    EXPECT_EQ(missing.code, ExitFailure);
    EXPECT_EQ(QString::fromUtf8(missing.err), "velmikocr-cli: " + shown + "n\\xFF: No such file or directory\n");
    ::unlink(net.constData());
    ::rename(samples.constData(), QFile::encodeName(path("samples")).constData());
}

// Standard output that takes nothing (a full disk, a closed descriptor)
// fails the command with the system's reason, as coreutils do. Run as its own
// process, with its real standard output.
TEST_F(CliTest, AFailedWriteToStandardOutputIsAnError)
{
    // The network is taught in the test process, where output works, so that recognise has a file
    // to read below.
    const QString net = path("letters.net");
    ASSERT_EQ(cli({"teach", "--kind", "whole", "--passes", "1", "--variations", "0", "--samples", path("samples"),
                   "--out", net})
                  .code,
              ExitOk);
    // Four commands under two kinds of broken output make eight runs. Help is among them because
    // it prints without doing any work.
    const struct {
        const char *name;
        QStringList args;
    } commands[] = {
        {"help", {"--help"}},
        {"recognise", {"recognise", "--net", net, path("test/Г_bar2.bmp")}},
        {"evaluate", {"evaluate", "--kind", "whole", "--passes", "1", "--samples", path("samples"), path("test")}},
        {"teach", {"teach", "--kind", "pixel", "--passes", "1", "--samples", path("samples"), "--out", path("p.net")}},
    };
    // With descriptor 1 closed, the system gives that number to the next file the program opens.
    // The commands that open files have to report "Bad file descriptor" all the same, instead of
    // writing their output into such a file.
    const struct {
        const char *name;
        bool closed;
        const char *reason;
    } outputs[] = {{"full disk", false, "No space left on device"}, {"closed", true, "Bad file descriptor"}};
    for (const auto &output : outputs)
        for (const auto &command : commands) {
            const auto [code, err] = runCliProcess(command.args, output.closed);
            EXPECT_EQ(code, ExitFailure) << output.name << ", " << command.name;
            // Only the end is compared, so other messages may stand before the write error but
            // none after it.
            EXPECT_TRUE(err.endsWith(QStringLiteral("velmikocr-cli: write error: %1\n").arg(output.reason)))
                << output.name << ", " << command.name << ": " << err.toStdString();
        }
}

} // namespace

namespace {

// Like ProcessResult but decoded, for tests that compare text and use names that are good UTF-8.
struct ProcessText {
    int code;
    QString out;
    QString err;
};

// The command line program run as a process of its own.
ProcessText runCliProcess(const QStringList &args)
{
    QProcess process;
    // The arguments go to the program as a list and not through a shell, so spaces and quotes in
    // paths need no care.
    process.start(QStringLiteral(VELMIK_CLI), args);
    // A limit of 120,000 milliseconds keeps a run that hangs from holding up the tests for ever. A
    // program that cannot be started ends here too.
    if (!process.waitForFinished(120'000))
        return {-1, {}, QStringLiteral("did not finish")};
    // A crash gives -1, since exitCode means something only after a normal end.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// An empty (0-byte) sample is read as the network's kind reads one: the
// pixel network teaches, evaluates and tries it as its classic run does,
// without a failure; the whole-glyph network refuses it, naming the file, in
// teaching, in evaluate and in robustness. --help says so.
TEST_F(CliTest, AnEmptySampleIsReadByTheRuleOfTheNetworksKind)
{
    // A copy of the samples with the empty file added, so that path("samples") stays good for the
    // rows that need teaching to succeed.
    QDir(dir.path()).mkdir("withEmpty");
    for (const QString name : {QStringLiteral("Г_bar.bmp"), QStringLiteral("Д_slab.bmp")})
        ASSERT_TRUE(QFile::copy(dir.filePath("samples/" + name), dir.filePath("withEmpty/" + name)));
    // The name is that of a proper sample of Г. The file is thus chosen as a sample, and its lack
    // of content is met only when it is read.
    writeBytes(path("withEmpty/Г_empty.bmp"), QByteArray());
    const QString empty = path("withEmpty/Г_empty.bmp");
    const QString pixelNet = path("pixels.net"), wholeNet = path("letters.net");
    // The whole-glyph network is taught from the good folder. The robustness row needs a working
    // network to come as far as the empty picture.
    ASSERT_NO_FATAL_FAILURE(teachLetters(wholeNet));

    const ProcessText taughtPixels = runCliProcess(
        {"teach", "--kind", "pixel", "--passes", "2", "--samples", path("withEmpty"), "--out", pixelNet});
    EXPECT_EQ(taughtPixels.code, ExitOk) << taughtPixels.err.toStdString();
    const ProcessText pixelEvaluate =
        runCliProcess({"evaluate", "--kind", "pixel", "--passes", "1", "--samples", path("withEmpty"), path("withEmpty")});
    EXPECT_EQ(pixelEvaluate.code, ExitOk) << pixelEvaluate.err.toStdString();
    // The number after the slash shows that the empty file was counted as a third sample. How many
    // were read right is left open, as one pass says little about that.
    EXPECT_TRUE(pixelEvaluate.out.contains(QStringLiteral("/3)\n"))) << pixelEvaluate.out.toStdString();
    // Uses the network saved above from the folder with the empty file, so that file has served as
    // well.
    const ProcessText pixelRobustness =
        runCliProcess({"robustness", "--net", pixelNet, "--distortion", "noise", path("withEmpty")});
    EXPECT_EQ(pixelRobustness.code, ExitOk) << pixelRobustness.err.toStdString();
    EXPECT_TRUE(pixelRobustness.out.contains(QStringLiteral("(3 samples)"))) << pixelRobustness.out.toStdString();

    // The full path of the empty file is part of the message, since the other pictures in the
    // folder are good and the user has to find this one.
    const QString refused = QStringLiteral("velmikocr-cli: %1: the picture is blank\n").arg(empty);
    // Each row meets the empty picture at another place: teach among its samples, evaluate in its
    // test folder after good samples, and robustness in the test folder of a finished network.
    const struct {
        const char *name;
        QStringList args;
    } wholeRows[] = {
        {"teach", {"teach", "--kind", "whole", "--passes", "1", "--samples", path("withEmpty"), "--out", path("w.net")}},
        {"evaluate", {"evaluate", "--kind", "whole", "--passes", "1", "--samples", path("samples"), path("withEmpty")}},
        {"robustness", {"robustness", "--net", wholeNet, "--distortion", "shift", path("withEmpty")}},
    };
    for (const auto &row : wholeRows) {
        const ProcessText result = runCliProcess(row.args);
        EXPECT_EQ(result.code, ExitFailure) << row.name;
        // The end is compared and not the whole, so that lines printed before the failure do not
        // matter.
        EXPECT_TRUE(result.err.endsWith(refused)) << row.name << ": " << result.err.toStdString();
    }
    // teach failed on the third picture of its folder, and no network taught on part of them may
    // be left behind.
    EXPECT_FALSE(QFile::exists(path("w.net")));

    const ProcessText help = runCliProcess({"--help"});
    // simplified turns line breaks and runs of spaces into single spaces, so the sentence is found
    // however the help text is wrapped and indented.
    EXPECT_TRUE(help.out.simplified().contains(
        QStringLiteral("the pixel network reads an empty (0-byte) file, as its teaching takes one, while a "
                       "whole-glyph network refuses it")))
        << help.out.toStdString();
}

} // namespace
