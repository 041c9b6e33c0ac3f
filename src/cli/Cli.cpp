/*
 * Runs the teach, recognise, evaluate, robustness and import commands from an argument list and
 * gives their exit code. RunCli parses the arguments and hands them to one command function, which
 * checks its options, files and folders before any long work. All but import work through one
 * TLessonSession, whose kind and settings must be chosen before its network is created. Helpers
 * report trouble by throwing, and RunCli alone turns those exceptions into a message and an exit
 * code. Results go to out, flushed line by line, while progress, left-out files and errors go to
 * err.
 */
#include "cli/Cli.h"

#include "cli/CliImport.h"
#include "cli/CliMessages.h"
#include "lessons/CurveMeasure.h"
#include "lessons/PupilCheck.h"
#include "lessons/Robustness.h"
#include "letters/Alphabet.h"
#include "network/LetterNetwork.h"
#include "network/PixelNet.h"
#include "network/PixelNetFile.h"
#include "network/SampleFolders.h"
#include "network/WholeNetFile.h"
#include "network/WholeNetwork.h"
#include "platform/DirListing.h"
#include "platform/ErrorText.h"
#include "platform/FileIO.h"
#include "platform/PathText.h"
#include "session/LessonSession.h"
#include "session/RunErrors.h"
#include "teaching/Evaluation.h"
#include "teaching/OwnSamples.h"
#include "teaching/RunSettings.h"
#include "teaching/SampleTeaching.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Name = QStringLiteral("velmikocr-cli");

const QString Description = QStringLiteral(
    "Teaches, uses and tests the networks of VelmikOCR without a window.\n"
    "\n"
    "Commands:\n"
    "  teach --kind pixel|whole|deep --passes N --samples DIR --out FILE.net [--seed N] [--rate R]\n"
    "        [--curve FILE.csv [--test TESTDIR]]\n"
    "      teaches a new network N passes over the samples of DIR and saves it;\n"
    "      the same options give the same network, bit for bit. An existing FILE\n"
    "      that is no network file, or a sample of DIR, is replaced only with --force.\n"
    "      --curve also writes the run's learning curve as the window's curve export\n"
    "      does: before teaching, at each tenth of the first pass and after every\n"
    "      pass, the samples taught, the mean squared error, the share read right in\n"
    "      teaching and, with --test, the share of TESTDIR read right.\n"
    "  recognise --net FILE.net PICTURE...\n"
    "      prints, for every picture, its name and the letter the network reads.\n"
    "  evaluate --kind pixel|whole|deep --passes N --samples DIR TESTDIR...\n"
    "      teaches a new network from DIR, then prints for every TESTDIR the share\n"
    "      of its samples read right and its ten most frequent confusions.\n"
    "  evaluate --kind pixel|whole|deep --passes N --samples DIR --by-author OWN_DIR\n"
    "      for each pupil whose samples OWN_DIR holds (LETTER_AUTHOR_N.bmp; the\n"
    "      samples of no author are one group), the share of them read right by a\n"
    "      network taught on DIR and every other pupil's samples (left out), and\n"
    "      by one taught with all of them (with all), and the letters that pupil's\n"
    "      hand makes hardest: those read wrong most, as right/samples.\n"
    "  robustness --net FILE.net [--distortion noise|shift|rotation|pen] TESTDIR...\n"
    "      reads the samples of every TESTDIR spoilt on purpose at growing strengths\n"
    "      (every distortion unless one is named) and prints the share read right\n"
    "      at each; --seed chooses which pixels flip and which way glyphs move.\n"
    "  import --out DIR [--author NAME] PICTURE|PICTUREDIR...\n"
    "      saves pictures of any size (PNG, JPEG, BMP, GIF, TIFF; a folder's files\n"
    "      and its folders') as 32x32 samples in DIR, named LETTER_AUTHOR_N.bmp:\n"
    "      the ink, dark on light or light on dark, cut out, scaled keeping its\n"
    "      aspect to 30 pixels on its longer side, centred and thresholded. The\n"
    "      letter is the name of the picture's folder when that is one letter,\n"
    "      else the first character of the picture's name, either case; the\n"
    "      author is NAME, or the picture's folder's name (its parent's when the\n"
    "      folder is named by the letter). A picture whose letter cannot be told,\n"
    "      which is no picture, is empty or is too large is listed, not saved.\n"
    "      No file is ever replaced."
    "\n"
    "A sample is a file whose name begins with one of the 33 letters, either\n"
    "case, which is the letter it teaches, and contains \"bmp\". Other files of\n"
    "a sample folder are left out and counted on standard error; --verbose\n"
    "lists each with the reason. Subfolders are not taught, but for one: a\n"
    "whole-glyph network also teaches the handwriting samples of DIR/рукопись/\n"
    "when it is there; the pixel network is taught DIR alone.\n"
    "The kind of a network file is read from the file.\n"
    "evaluate and robustness read a sample as its network does: the pixel\n"
    "network reads an empty (0-byte) file, as its teaching takes one, while a\n"
    "whole-glyph network refuses it, or a picture without ink, naming the file,\n"
    "as a deep network does; none takes a picture of more than 1024 pixels.\n"
    "Exit codes: 0 done, 1 an error (its message on standard error), 2 wrong usage.");

// Wrong usage: reported in one line, exit code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole message passes through ShownPath because callers quote arguments in it as typed. It
// travels as UTF-8 in what(), which RunCli reads back with fromUtf8. As this never returns,
// callers need no return after it.
[[noreturn]] void usage(const QString &message)
{
    throw UsageError(ShownPath(message).toStdString());
}

// A failure worded for the command line, as "FILE: reason"; exit code 1.
struct Failure : std::runtime_error {
    // The text is kept as UTF-8, since RunCli reads what() back with fromUtf8.
    explicit Failure(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Only the file's name goes through ShownPath; the reason is appended as it is, so a reason that
// quotes another path has to pass that path through ShownPath itself, as requireWritable does with
// its folder.
[[noreturn]] void fail(const QString &file, const QString &reason)
{
    throw Failure(ShownPath(file) + QStringLiteral(": ") + reason);
}

// To be called only from inside a catch handler: the bare throw passes on the exception being
// handled, and with none in flight it would end the program.
[[noreturn]] void failOn(const QString &file, const std::exception &error)
{
    // A Failure already reads "FILE: reason", so it goes on unchanged; wrapping it again would put
    // a second file name in front of the first.
    if (dynamic_cast<const Failure *>(&error))
        throw;
    fail(file, PlainReason(error));
}

// For an exception carried inside another one. The cause must not be null, as rethrow_exception
// requires.
[[noreturn]] void failOn(const QString &file, const std::exception_ptr &cause)
{
    try {
        // Rethrowing gives the cause its real type back, and the handler below makes it the
        // current exception, which the other failOn needs for its bare throw.
        std::rethrow_exception(cause);
    } catch (const std::exception &e) {
        failOn(file, e);
    }
}

// Standard output took no more: exit code 1, as coreutils do.
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sends what out holds on, and ends the run when that failed: a full disk or
// a closed output must not pass for a result.
void flushChecked(QTextStream &out)
{
    // The stream buffers its text, so its status can show a device's failure only after the flush.
    out.flush();
    if (out.status() == QTextStream::Ok)
        return;
    // A stream that writes to a string has no device to ask, and the reason is then empty.
    const QString reason = out.device() ? out.device()->errorString() : QString();
    throw WriteError(reason.toStdString());
}

void printLine(QTextStream &out, const QString &line)
{
    // Each line is flushed as it is printed, so the results before a later failure have already
    // gone out, and a full disk ends the run at the line it could not take.
    out << line << '\n';
    flushChecked(out);
}
// The parser and the commands use the same option objects. A new option needs three entries: its
// member here, its place in RunCli's addOptions, without which it is not recognised, and its place
// in requireOnly, without which every command would silently accept it.
struct Options {
    QCommandLineOption kind{QStringLiteral("kind"), QStringLiteral("The kind of network: pixel, whole or deep."),
                            QStringLiteral("pixel|whole|deep")};
    QCommandLineOption passes{QStringLiteral("passes"), QStringLiteral("Passes of teaching over the samples."),
                              QStringLiteral("N")};
    QCommandLineOption samples{QStringLiteral("samples"), QStringLiteral("The folder of samples to teach."),
                               QStringLiteral("DIR")};
    QCommandLineOption out{QStringLiteral("out"),
                           QStringLiteral("The network file to write; with import, the folder the samples go to."),
                           QStringLiteral("FILE.net|DIR")};
    QCommandLineOption net{QStringLiteral("net"), QStringLiteral("The network file to read."),
                           QStringLiteral("FILE.net")};
    QCommandLineOption variations{
        QStringLiteral("variations"),
        QStringLiteral("Variations taught beside each sample by a whole-glyph or deep network (default %1).")
            .arg(TWholeNetwork::DefaultVariations),
        QStringLiteral("N")};
    // The default "1" is what parser.value returns when the option is not given, while isSet stays
    // false. requireOnly therefore does not mistake the default for an option the user typed.
    QCommandLineOption seed{QStringLiteral("seed"),
                            QStringLiteral("Seed of a run (default 1): a pixel network's random start weights; "
                                           "for a whole-glyph network, which starts from zero weights, the order "
                                           "its samples and their variations are taught in; for a deep network "
                                           "both its random start and that order; or robustness's distortions."),
                            QStringLiteral("N"), QStringLiteral("1")};
    QCommandLineOption rate{QStringLiteral("rate"),
                            QStringLiteral("Learning rate of a new whole-glyph network: a power of two from 1 "
                                           "down to 1/65536, as 1/8 or 0.125 (default %1).")
                                .arg(RateText(TWholeNet::DefaultRate)),
                            QStringLiteral("R")};
    QCommandLineOption distortion{QStringLiteral("distortion"),
                                  QStringLiteral("The one distortion robustness tries: noise, shift, rotation or pen."),
                                  QStringLiteral("KIND")};
    QCommandLineOption verbose{QStringLiteral("verbose"),
                               QStringLiteral("List every file of the sample folders that is left out, and why.")};
    QCommandLineOption curve{QStringLiteral("curve"),
                             QStringLiteral("With teach, also write the run's learning curve to this CSV file: "
                                            "columns pass, samples, mean_squared_error, taught_right, test_right; a "
                                            "cell with no figure is empty."),
                             QStringLiteral("FILE.csv")};
    QCommandLineOption test{QStringLiteral("test"),
                            QStringLiteral("With teach --curve, the folder whose share read right the curve gives "
                                           "before teaching, at each tenth of the first pass and after every pass."),
                            QStringLiteral("TESTDIR")};
    QCommandLineOption author{QStringLiteral("author"),
                              QStringLiteral("With import, the author the samples are named after (letters, digits "
                                             "and dashes are kept)."),
                              QStringLiteral("NAME")};
    QCommandLineOption byAuthor{QStringLiteral("by-author"),
                                QStringLiteral("With evaluate, in place of test folders: the class's own samples, "
                                               "checked pupil by pupil, each left out in turn."),
                                QStringLiteral("OWN_DIR")};
    QCommandLineOption force{QStringLiteral("force"),
                             QStringLiteral("Let teach replace an --out that is no network file or is a sample.")};
};

// Turns down an option that belongs to another command, so that it is not silently ignored:
// recognise with --rate 1/8 ends as "recognise takes no --rate". Options are matched by address,
// so allowed must point into the same o.
void requireOnly(const QCommandLineParser &parser, const Options &o, const QString &command,
                 const QList<const QCommandLineOption *> &allowed)
{
    for (const QCommandLineOption *option :
         {&o.kind, &o.passes, &o.samples, &o.out, &o.net, &o.variations, &o.seed, &o.rate, &o.distortion,
          &o.verbose, &o.curve, &o.test, &o.force, &o.author, &o.byAuthor}) {
        if (parser.isSet(*option) && !allowed.contains(option))
            usage(QStringLiteral("%1 takes no --%2").arg(command, option->names().first()));
    }
}

QString required(const QCommandLineParser &parser, const QCommandLineOption &option, const QString &command)
{
    // Only the option's presence is tested: an empty value, as in --out "", passes here, and for
    // teach requireWritable then refuses it.
    if (!parser.isSet(option))
        usage(QStringLiteral("%1 needs --%2").arg(command, option.names().first()));
    return parser.value(option);
}

// Parses a whole number of at least least. Text with a trailing letter, such as "12x", and values
// beyond int leave ok false; ok has to be tested as well as the bound, because a failed toInt
// returns 0, which would pass where least is 0.
int number(const QString &text, const QString &name, int least)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < least)
        usage(QStringLiteral("--%1 takes a whole number from %2, not '%3'").arg(name).arg(least).arg(text));
    return value;
}

// The names must match exactly, letter case included. No return follows the last line because
// usage always throws.
TNetKind kindOf(const QString &text)
{
    if (text == NetKindName(TNetKind::Pixel))
        return TNetKind::Pixel;
    if (text == NetKindName(TNetKind::Whole))
        return TNetKind::Whole;
    if (text == NetKindName(TNetKind::Deep))
        return TNetKind::Deep;
    usage(QStringLiteral("--kind takes pixel, whole or deep, not '%1'").arg(text));
}

quint32 seedOf(const QCommandLineParser &parser, const Options &o)
{
    // number lets through 0 to 2147483647, so the conversion to unsigned changes no value.
    return quint32(number(parser.value(o.seed), QStringLiteral("seed"), 0));
}

// Chooses in session the kind of network, its variations and the run
// settings the options ask for; the network waits for CreateNetwork.
void chooseNetwork(TLessonSession &session, const QCommandLineParser &parser, const Options &o, const QString &command)
{
    // The kind is settled first, because whether --variations and --rate are allowed at all
    // depends on it.
    const TNetKind kind = kindOf(required(parser, o.kind, command));
    // Kept apart from a plain count because 0 is a valid number of variations, which differs from
    // the option not being given.
    std::optional<int> variations;
    if (parser.isSet(o.variations)) {
        variations = number(parser.value(o.variations), QStringLiteral("variations"), 0);
        if (kind == TNetKind::Pixel)
            usage(QStringLiteral("--variations is for --kind whole or deep"));
    }
    TRunSettings settings;
    if (parser.isSet(o.rate)) {
        if (kind == TNetKind::Pixel)
            usage(QStringLiteral("--rate is for --kind whole: the pixel network keeps its rate of 1/2"));
        if (kind == TNetKind::Deep)
            usage(QStringLiteral("--rate is for --kind whole: the deep network keeps its rate of 0.001"));
        double rate = 0.0;
        // Two tests: ParseRate must be able to read the text, and RateAllowed must accept the
        // number it gives. Either refusal ends in the same message, quoting the text as typed.
        if (!ParseRate(parser.value(o.rate), rate) || !TWholeNetwork::RateAllowed(rate))
            usage(QStringLiteral("--rate takes a power of two from 1 down to 1/65536, as 1/8 or 0.125, not '%1'")
                      .arg(parser.value(o.rate)));
        settings.rate = rate;
    }
    settings.seed = seedOf(parser, o);
    // The session is touched only after the options above have been accepted, so a usage error
    // among them leaves a lesson handed in by RunCli's caller as it was.
    session.SelectKind(kind);
    // Without the option the session keeps the count it already has.
    if (variations)
        session.SetVariations(*variations);
    session.SetRunSettings(settings);
}

// Gives the name with a closing slash, so that entry names can be appended directly: "tests"
// becomes "tests/", and "tests/" stays. Callers have put the folder through requireFolder first.
QString folderPath(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Fails unless folder is a folder that can be listed: one that cannot is no
// empty folder.
void requireFolder(const QString &folder)
{
    // stat follows links, so a link to a folder is accepted as a folder.
    struct stat info;
    if (::stat(PathBytes(folder).constData(), &info) != 0)
        fail(folder, SystemErrorText(errno));
    if (!S_ISDIR(info.st_mode))
        fail(folder, SystemErrorText(ENOTDIR));
    // stat does not need read permission on the folder itself, so one that may not be read gets
    // this far; only opening it for listing shows the error.
    if (const TDirListing listing(folder); !listing.Started())
        fail(folder, SystemErrorText(listing.Error()));
}

// Fails unless a network can be saved as file: the file, if there, is a
// regular file that may be written, and its folder takes new files (a save
// replaces the file by a new one). Checked before teaching, so that no
// teaching is thrown away for want of a place to keep it.
void requireWritable(const QString &file)
{
    const QByteArray path = PathBytes(file);
    // Without this test an empty name would fail in stat with ENOENT, count as a new file, and be
    // judged by the current folder, since it has no slash.
    if (path.isEmpty())
        fail(file, SystemErrorText(ENOENT));
    struct stat info;
    if (::stat(path.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            fail(file, SystemErrorText(EISDIR));
        if (!S_ISREG(info.st_mode))
            fail(file, QStringLiteral("not a regular file"));
        if (::access(path.constData(), W_OK) != 0)
            fail(file, SystemErrorText(errno));
    } else if (errno != ENOENT) {
        // ENOENT is the one error accepted here, as it is how a new file looks. It can also mean
        // that the folder is absent, which the check of the folder below finds out.
        fail(file, SystemErrorText(errno));
    }
    const qsizetype slash = path.lastIndexOf('/');
    // The folder that takes the new file: "nets/a.net" gives "nets", "a.net" gives "." and
    // "/a.net" gives "/", where cutting at the slash would leave an empty name.
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    if (::stat(folder.constData(), &info) != 0)
        fail(file, SystemErrorText(errno));
    if (!S_ISDIR(info.st_mode))
        fail(file, SystemErrorText(ENOTDIR));
    // Creating a file needs both rights on its folder: writing to add the entry and searching to
    // reach it.
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        // The reason is made before anything else runs, since later calls may change errno.
        const QString reason = SystemErrorText(errno);
        fail(file, QStringLiteral("its folder %1 takes no new files: %2").arg(ShownPath(PathText(folder)), reason));
    }
}

// Fails unless saving the network as file loses nothing but an earlier
// network, when not forced: an existing file that is no network file (neither
// a whole-glyph network file nor of the classic 8192 bytes), or a file of the
// sample folder by a sample's name, which this run or the next ones teach, is
// not replaced. An empty file holds nothing to lose.
void requireReplaceable(const QString &file, const QString &samples, bool force)
{
    // With --force neither the sample check nor the format check is made; requireWritable has
    // already run and is not affected.
    if (force)
        return;
    const QByteArray path = PathBytes(file);
    struct stat info;
    const bool exists = ::stat(path.constData(), &info) == 0;
    // A save replaces the file a link points to.
    QByteArray target = path;
    // realpath resolves only what exists, so for a new file, or when it fails, target stays the
    // path as given. It allocates the text it returns, which is copied and then freed here.
    if (char *real = exists ? ::realpath(path.constData(), nullptr) : nullptr) {
        target = real;
        std::free(real);
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    struct stat folderInfo, samplesInfo;
    // Device and inode are compared rather than names, so "DIR", "./DIR/" and a link to DIR all
    // count as the sample folder. With no slash in target, slash is -1 and mid(0) gives the whole
    // name.
    if (::stat(folder.constData(), &folderInfo) == 0 && ::stat(PathBytes(samples).constData(), &samplesInfo) == 0
        && folderInfo.st_dev == samplesInfo.st_dev && folderInfo.st_ino == samplesInfo.st_ino
        && IsLetterSampleName(QFile::decodeName(target.mid(slash + 1)))) {
        // An existing file is a sample that this run would read; a new one would not disturb this
        // run, but would be picked up as a sample by the next, hence the two messages.
        if (exists)
            fail(file, QStringLiteral("a sample this run teaches; not replaced (--force replaces it)"));
        fail(file, QStringLiteral("a sample's name in %1, which later runs would teach as one (--force writes it)")
                       .arg(ShownPath(samples)));
    }
    // A file of exactly NetFileSize bytes counts as a classic network by its size alone; its
    // content is not looked at.
    if (!exists || info.st_size == 0 || info.st_size == NetFileSize)
        return;
    QByteArray head;
    try {
        head = ReadFileAtMost(file, WholeNetFile::MagicSize);
    } catch (const std::exception &e) {
        failOn(file, e);
    }
    // The comparison covers the length too, so a file shorter than the magic never matches it.
    if (head != QByteArrayView(WholeNetFile::Magic, WholeNetFile::MagicSize))
        fail(file, QStringLiteral("not a network file (neither a whole-glyph network file nor %1 bytes); "
                                  "not replaced (--force replaces it)")
                       .arg(NetFileSize));
}

// The folders of a test folder (base ends with "/") that evaluate counts on
// their own as well, in the order of their names: neither hidden ones nor
// links, whose samples a test does not read.
QStringList subfoldersOf(const QString &base)
{
    QStringList names;
    const QByteArray bytes = PathBytes(base);
    TDirListing listing(base);
    for (QByteArray name; listing.Next(name);) {
        struct stat info;
        // lstat looks at the entry itself, so a link to a folder is not a folder here. The test
        // for a dot also drops "." and "..", which a listing may contain.
        if (!name.startsWith('.') && ::lstat((bytes + name).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            names << QFile::decodeName(name);
    }
    // A folder lists its entries in no set order; sorting makes the output the same from run to
    // run.
    names.sort();
    return names;
}

QString leftOutReason(TLeftOutReason reason)
{
    switch (reason) {
    case TLeftOutReason::Folder: return QStringLiteral("a folder");
    case TLeftOutReason::NotBmp: return QStringLiteral("no \"bmp\" in its name");
    case TLeftOutReason::NoLetter: return QStringLiteral("its name does not begin with one of the 33 letters");
    }
    // Reached only by a reason the switch does not name.
    return {};
}

// Tells on err what the sample rule left out of folder: each entry with
// its reason when verbose, else one line counting the files (folders, never
// looked into, are no files left out); nothing when nothing.
void reportLeftOut(QTextStream &err, const QString &folder, const QList<TLeftOut> &leftOut, bool verbose)
{
    // The verbose list names folders too, so it can be longer than the count given without it.
    if (verbose) {
        for (const TLeftOut &entry : leftOut)
            err << Name << ": " << ShownPath(entry.path) << ": left out: " << leftOutReason(entry.reason) << Qt::endl;
        return;
    }
    int notBmp = 0, noLetter = 0;
    for (const TLeftOut &entry : leftOut) {
        // Each comparison adds 1 or 0. Two folders, three files without "bmp" and one without a
        // letter give notBmp 3 and noLetter 1, told as "4 files left out"; the folders enter
        // neither count.
        notBmp += entry.reason == TLeftOutReason::NotBmp;
        noLetter += entry.reason == TLeftOutReason::NoLetter;
    }
    if (notBmp + noLetter == 0)
        return;
    QStringList counts;
    if (notBmp > 0)
        counts << QStringLiteral("%1 without \"bmp\" in the name").arg(notBmp);
    if (noLetter > 0)
        counts << QStringLiteral("%1 whose name does not begin with one of the 33 letters").arg(noLetter);
    const int files = notBmp + noLetter;
    err << Name << ": " << ShownPath(folder) << ": " << files << (files == 1 ? " file" : " files")
        << " left out (" << counts.join(QStringLiteral(", ")) << "; --verbose lists them)" << Qt::endl;
}

// Shared by teaching and testing, so that an empty folder is told in the same words wherever it is
// found.
[[noreturn]] void failNoSamples(const QString &folder)
{
    fail(folder, QStringLiteral("no samples (files whose names begin with one of the 33 letters and contain \"bmp\")"));
}

// Tells on err each folder of a test folder that was not looked into for
// lying too deep: its samples are not counted.
void reportTooDeep(QTextStream &err, const QStringList &tooDeep)
{
    for (const QString &folder : tooDeep)
        err << Name << ": " << ShownPath(folder) << ": not looked into: more than " << MaxTestFolderDepth
            << " folders deep" << Qt::endl;
}

// Fails unless folder holds a sample to test, at any depth a test looks at:
// an empty test is no result.
void requireTestSamples(const QString &folder)
{
    // Only counts the samples, which is enough to refuse an empty folder before teaching; whether
    // each can be read shows later, when the folder is evaluated.
    if (CountTestSamples(folder) == 0)
        failNoSamples(folder);
}

// A run of the session on the command line: a progress bar on a terminal,
// redrawn when the pass changes; after the first pass, the entries left out,
// and the end of a run that found no sample; and the learning curve, when one
// is measured. What the run's samples were when it ended stays for the
// report.
class CliRun : public TTeachingObserver {
public:
    // folder is the name the user gave and is used in messages; folders are those actually taught
    // and go to the curve. err, session and curve are not owned and must outlive the run; curve
    // may be null.
    CliRun(QTextStream &err, bool progress, bool verbose, const QString &folder, const QStringList &folders,
           TLessonSession &session, TCurveMeasure *curve)
        : err_(err), progress_(progress), verbose_(verbose), folder_(folder), folders_(folders), session_(session),
          curve_(curve)
    {
    }
    void PassStarted(int pass, int passes) override
    {
        // Kept for SampleTaught, which is told the pass but not how many there are. The curve is
        // given the network before the pass has changed it.
        passes_ = passes;
        if (curve_)
            curve_->PassStarted(session_.Network(), pass, folders_);
    }
    // The curve's figures need how the network read each sample.
    bool ReadsAnswers() const override { return curve_ != nullptr; }
    void SampleTaught(const TTeachingSample &sample, const TTaught &taught, int pass) override
    {
        // The curve comes before the test for the bar, whose early return would otherwise drop
        // most samples from the measurement.
        if (curve_)
            curve_->SampleTaught(session_.Network(), taught, sample.letter);
        // drawn_ holds the pass last drawn, so the bar is written once, at the first sample of
        // each pass, and not for every sample.
        if (!progress_ || pass == drawn_)
            return;
        drawn_ = pass;
        constexpr int Width = 30;
        // The pass under way counts as done: pass 3 of 10 draws 30 * 3 / 10 = 9 marks and 21 dots,
        // and the last pass shows a full bar from its first sample on. The lower bound of 1 keeps
        // the division defined.
        const int done = Width * pass / std::max(1, passes_);
        err_ << "\rteaching [" << QString(done, u'#') << QString(Width - done, u'.') << "] pass " << pass << " of "
             << passes_ << Qt::flush;
    }
    void PassEnded(int pass) override
    {
        // Told once, after the first pass, or a run of many passes would repeat the same list. The
        // bar is erased first so that the report starts on an empty line; the next pass draws it
        // again.
        if (pass == 1) {
            erase();
            const TSampleSource &source = *session_.RunSamples();
            reportLeftOut(err_, folder_, source.LeftOut(), verbose_);
            // Throwing from here ends the run through the observer, before further passes over
            // nothing. teach sends the Failure on unchanged.
            if (source.Samples() == 0)
                failNoSamples(folder_);
        }
        if (curve_)
            curve_->PassEnded(session_.Network());
    }
    void RunEnded(TRunEnd, int) override
    {
        // What teach needs afterwards is copied out of the session's source here, since teach
        // reads it only when session.Teach has returned or thrown.
        erase();
        const TSampleSource &source = *session_.RunSamples();
        samples_ = source.Samples();
        leftOut_ = source.LeftOut();
        lastPath_ = source.CurrentPath();
    }

    // The sample files of the run's last pass.
    int Samples() const { return samples_; }
    // The entries the run's last pass left out.
    const QList<TLeftOut> &LeftOut() const { return leftOut_; }
    // The path of the sample the run took up last; empty for none.
    const QString &LastPath() const { return lastPath_; }

private:
    // Writes blanks over the bar and returns to the start of the line. The bar has 51 characters
    // beside its two numbers, so pass 12 of 100 takes 56 of the 60. Nothing is written when no bar
    // was ever drawn, which keeps output to a file free of blanks.
    void erase()
    {
        if (progress_ && drawn_ > 0)
            err_ << "\r" << QString(60, u' ') << "\r" << Qt::flush;
    }

    QTextStream &err_;
    const bool progress_;
    const bool verbose_;
    const QString folder_;
    const QStringList folders_;
    TLessonSession &session_;
    TCurveMeasure *curve_;
    int passes_ = 1;
    // The pass the bar was last drawn for; 0 means none yet.
    int drawn_ = 0;
    int samples_ = 0;
    QList<TLeftOut> leftOut_;
    // Filled by RunEnded; teach takes an empty path to mean that no sample was reached, and then
    // names the folder instead.
    QString lastPath_;
};

struct Taught {
    int samples = 0; // sample files, each taught once a pass (and its variations)
    // Includes creating the network and, when a curve is measured, the time its figures take.
    double seconds = 0.0;
};

// Creates the session's network and teaches it passes times over the
// samples of folder (and the folders its kind teaches with it) by the
// letter rule for names; a folder that cannot be listed or holds no sample
// fails, and so does a sample, named. curve, when given, follows the run.
Taught teach(TLessonSession &session, const QString &folder, int passes, QTextStream &err, bool progress,
             bool verbose, TCurveMeasure *curve = nullptr)
{
    // Checked before the network is created, so a wrong folder fails at once with the system's own
    // reason.
    requireFolder(folder);
    QElapsedTimer time;
    time.start();
    session.CreateNetwork();
    const TTaughtSamples samples{KindSampleFolders(session.Kind(), folder), TSampleNames::Letters, true, QString()};
    // The observer gets the same list of folders as the teaching itself, so the curve measures
    // what is taught.
    CliRun run(err, progress, verbose, folder, samples.folders, session, curve);
    // Nothing in this function sets stop, so the run ends with its last pass or with an exception.
    std::atomic<bool> stop = false;
    try {
        session.Teach(samples, passes, run, stop);
    } catch (const EFolderNotListed &e) {
        fail(folder, PlainReason(e));
    } catch (const ENoSamplesFound &e) {
        // In a later pass the left-out entries were already told when pass 1 ended; only a first
        // pass that finds nothing tells them here, where they explain why no sample was found.
        if (e.Pass() == 1)
            reportLeftOut(err, folder, run.LeftOut(), verbose);
        failNoSamples(folder);
    } catch (const ESampleUnreadable &e) {
        // The exception carries both the sample's path and the original error, so the message
        // names the file and the real reason.
        failOn(e.Path(), e.Cause());
    } catch (const std::exception &e) {
        // An error that carries no path is put down to the sample taken up last, or to the folder
        // when there was none. A Failure thrown by the observer also arrives here and passes
        // through unchanged.
        failOn(run.LastPath().isEmpty() ? folder : run.LastPath(), e);
    }
    return {run.Samples(), time.elapsed() / 1000.0};
}

QString letter(int letterClass)
{
    return LetterText(letterClass);
}

// Fails unless test is a folder holding samples that can all be read: a
// test folder that fails during the run only empties the curve's column.
void requireTestFolder(QTextStream &err, const QString &test, bool verbose)
{
    requireFolder(test);
    // LoadTestSamples is given this to report the path it is reading, so that a failure can name
    // the file. It starts as the folder, for a failure that comes before any file.
    QString reading = test;
    QList<TLeftOut> leftOut;
    std::vector<TLabelledGlyph> glyphs;
    try {
        // The samples are read only to prove that they can be, and are dropped on return; the
        // curve is given just the folder's name.
        glyphs = LoadTestSamples(test, &leftOut, &reading);
    } catch (const std::exception &e) {
        failOn(reading, e);
    }
    reportLeftOut(err, test, leftOut, verbose);
    if (glyphs.empty())
        fail(test, QStringLiteral("no samples to test with (files whose names begin with one of the 33 letters "
                                  "and contain \"bmp\")"));
}

// Whether two paths name the same file, there or not.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    // Canonical paths resolve links, but for a file that does not exist the canonical path is
    // empty, and two different new files would then look the same. Unless both exist, the absolute
    // paths are compared instead.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// The measure of the run's curve that --curve asks for, its file and its
// test folder checked before teaching; nothing without --curve.
std::optional<TCurveMeasure> curveMeasure(const QCommandLineParser &parser, const Options &o, const QString &netFile,
                                          QTextStream &err, bool verbose)
{
    if (!parser.isSet(o.curve)) {
        // Refused rather than ignored, as the user would otherwise wait for figures that nothing
        // writes.
        if (parser.isSet(o.test))
            usage(QStringLiteral("--test is for --curve: it names the folder the curve tests after each pass"));
        return std::nullopt;
    }
    const QString file = parser.value(o.curve);
    // teachCommand writes the curve after the network, so with one name for both the curve would
    // replace the network just taught.
    if (sameFile(file, netFile))
        usage(QStringLiteral("--curve and --out name the same file '%1'").arg(file));
    // Checked now, since the curve is written only when all teaching is over.
    requireWritable(file);
    std::optional<TCurveMeasure> curve(std::in_place);
    if (parser.isSet(o.test)) {
        requireTestFolder(err, parser.value(o.test), verbose);
        curve->SetTestFolder(parser.value(o.test));
    }
    // A test that fails during teaching is told on err and does not end the run. The callback
    // holds err by reference, so the measure may not outlive that stream.
    curve->TestFailed = [&err](const QString &folder, const std::exception &e) {
        err << Name << ": " << folder << ": " << PlainReason(e) << " (the curve has no test figures from here on)"
            << Qt::endl;
    };
    return curve;
}

int teachCommand(TLessonSession &session, const QCommandLineParser &parser, const Options &o, QTextStream &out,
                 QTextStream &err, bool progress)
{
    const QString command = QStringLiteral("teach");
    requireOnly(parser, o, command,
                {&o.kind, &o.passes, &o.samples, &o.out, &o.variations, &o.seed, &o.rate, &o.verbose, &o.curve,
                 &o.test, &o.force});
    // The first positional argument is the command's own name, so mid(1) is what the user added to
    // it.
    if (!parser.positionalArguments().mid(1).isEmpty())
        usage(QStringLiteral("teach takes no pictures or folders beside its options"));
    chooseNetwork(session, parser, o, command);
    const int passes = number(required(parser, o.passes, command), QStringLiteral("passes"), 1);
    const QString samples = required(parser, o.samples, command);
    const QString file = required(parser, o.out, command);
    const QString curveFile = parser.value(o.curve);
    const bool verbose = parser.isSet(o.verbose);
    // Checks the curve's file and reads its whole test folder, so errors in either come before the
    // teaching, like those of the two checks below.
    std::optional<TCurveMeasure> curve = curveMeasure(parser, o, file, err, verbose);
    requireWritable(file);
    // Comes after requireWritable, which has already refused folders and other special files, so
    // that here an existing file is a regular one and only its content matters.
    requireReplaceable(file, samples, parser.isSet(o.force));
    // The measure stays in this function and teach gets a pointer to it, or null for no curve; it
    // must last until the curve has been written below.
    const Taught taught = teach(session, samples, passes, err, progress, verbose, curve ? &*curve : nullptr);
    try {
        // The network is saved before the curve is written, so a curve that cannot be written
        // costs the curve only and not the teaching.
        session.SaveNetworkTo(file);
    } catch (const std::exception &e) {
        failOn(file, e);
    }
    if (curve) {
        try {
            WriteFileReplacing(curveFile, curve->Curve().Csv().toUtf8());
        } catch (const std::exception &e) {
            failOn(curveFile, e);
        }
    }
    // Printed only after both files are written, so this line means that the results are kept.
    printLine(out, QStringLiteral("taught %1 samples × %2 passes in %3 s → %4")
                       .arg(taught.samples)
                       .arg(passes)
                       .arg(taught.seconds, 0, 'f', 1)
                       .arg(ShownPath(file)));
    if (curve)
        printLine(out, QStringLiteral("learning curve → %1").arg(ShownPath(curveFile)));
    return ExitOk;
}

// Loads into session the network saved in file, of the kind the file holds.
void loadNetwork(TLessonSession &session, const QString &file)
{
    struct stat info;
    // Asked before loading, so that an absent file or a folder is told in the system's own words
    // rather than by whatever the loader makes of it.
    if (::stat(PathBytes(file).constData(), &info) != 0)
        fail(file, SystemErrorText(errno));
    if (S_ISDIR(info.st_mode))
        fail(file, SystemErrorText(EISDIR));
    try {
        session.LoadNetwork(file);
    } catch (const std::exception &e) {
        failOn(file, e);
    }
}

// Reads every picture, in turn: one that fails is told on err with its name
// and the rest are still read; exit code 1 when any failed.
int recogniseCommand(TLessonSession &session, const QCommandLineParser &parser, const Options &o, QTextStream &out,
                     QTextStream &err)
{
    const QString command = QStringLiteral("recognise");
    requireOnly(parser, o, command, {&o.net});
    const QString file = required(parser, o.net, command);
    const QStringList pictures = parser.positionalArguments().mid(1);
    if (pictures.isEmpty())
        usage(QStringLiteral("recognise needs at least one picture"));
    // A network that cannot be loaded ends the command here, before any picture is tried.
    loadNetwork(session, file);
    bool failed = false;
    for (const QString &picture : pictures) {
        QString answer;
        try {
            // Loading and reading the picture are in one try, so a bad picture and a network that
            // refuses it are told alike, and the loop goes on.
            answer = session.Recognize(LoadSampleBitmap(picture));
        } catch (const std::exception &e) {
            err << Name << ": " << ShownPath(picture) << ": " << PlainReason(e) << Qt::endl;
            failed = true;
            continue;
        }
        // Outside the try on purpose: a failed write must end the run as a WriteError and not be
        // told as a fault of this picture. A tab separates name and answer.
        printLine(out, ShownPath(picture) + u'\t' + answer);
    }
    return failed ? ExitFailure : ExitOk;
}

void printEvaluation(QTextStream &out, const TEvaluation &result, const QString &folder)
{
    // The share is given with its counts: 29 right of 33 prints as 87.9% followed by the folder
    // and (29/33).
    printLine(out, QStringLiteral("accuracy: %1% %2 (%3/%4)")
                       .arg(100.0 * result.Accuracy(), 0, 'f', 1)
                       .arg(ShownPath(folder))
                       .arg(result.right)
                       .arg(result.Total()));
    for (const TConfusion &c : TopConfusions(result, 10))
        printLine(out, QStringLiteral("  %1 read as %2: %3").arg(letter(c.rightClass), letter(c.answerClass)).arg(c.count));
}

// One share of a pupil's samples read right.
QString shareText(const TEvaluation &evaluation)
{
    // The share with its counts, as both columns of a pupil's line show it: 7 right of 8 give
    // "87.5% (7/8)".
    return QStringLiteral("%1% (%2/%3)")
        .arg(100.0 * evaluation.Accuracy(), 0, 'f', 1)
        .arg(evaluation.right)
        .arg(evaluation.Total());
}

void printPupil(QTextStream &out, const TPupilShare &pupil)
{
    // An empty author stands for the group of samples that name none, which is checked like a
    // pupil.
    const QString name = pupil.author.isEmpty() ? QStringLiteral("(no author)") : ShownPath(pupil.author);
    printLine(out, QStringLiteral("%1\t%2\tleft out %3\twith all %4")
                       .arg(name, pupil.without.Total() == 1 ? QStringLiteral("1 sample")
                                                             : QStringLiteral("%1 samples").arg(pupil.without.Total()))
                       .arg(shareText(pupil.without), shareText(pupil.with)));
    QStringList hardest;
    // Taken from the network that was not taught this pupil's samples; the other has seen them,
    // and its errors would say less about how hard the handwriting is for it.
    for (const THardLetter &hard : HardestLetters(pupil.without, 5)) {
        QString text = QStringLiteral("%1 %2/%3").arg(letter(hard.letterClass)).arg(hard.right).arg(hard.total);
        // commonAnswer is 0 when there is no answer to name, and the note is then left out.
        // Otherwise a letter read right twice in five reads as its name, "2/5" and the answer in
        // brackets.
        if (hard.commonAnswer != 0)
            text += QStringLiteral(" (read as %1)").arg(letter(hard.commonAnswer));
        hardest << text;
    }
    if (!hardest.isEmpty())
        printLine(out, QStringLiteral("  hardest for %1: %2").arg(name, hardest.join(QStringLiteral(", "))));
}

// evaluate --by-author: each pupil of the own folder left out in turn.
int evaluateByAuthor(TLessonSession &session, const QCommandLineParser &parser, const Options &o, QTextStream &out,
                     QTextStream &err, bool progress)
{
    // The longer name goes into the messages, so that an option refused here, such as --net, is
    // not taken to be refused by evaluate in general.
    const QString command = QStringLiteral("evaluate --by-author");
    requireOnly(parser, o, command,
                {&o.kind, &o.passes, &o.samples, &o.variations, &o.seed, &o.rate, &o.verbose, &o.byAuthor});
    if (!parser.positionalArguments().mid(1).isEmpty())
        usage(QStringLiteral("evaluate --by-author takes no test folders: it tests each pupil on their own samples"));
    chooseNetwork(session, parser, o, command);
    const int passes = number(required(parser, o.passes, command), QStringLiteral("passes"), 1);
    const QString samples = required(parser, o.samples, command);
    const QString own = parser.value(o.byAuthor);
    requireFolder(samples);
    requireFolder(own);
    // With one folder for both, a pupil left out would still be taught through the common samples,
    // and the two shares would no longer differ by that pupil's samples alone.
    if (sameFile(samples, own))
        usage(QStringLiteral("--by-author and --samples name the same folder '%1': the pupils' samples are to be "
                             "kept apart from the samples every network is taught")
                  .arg(own));
    std::vector<TPupilSamples> pupils;
    QString reading;
    try {
        pupils = PupilSamples(own, &reading);
    } catch (const ENoPupilSamples &e) {
        // These two errors concern the folder as a whole, so they name it even when reading
        // already holds a file; the general handler below would name that file.
        fail(own, PlainReason(e));
    } catch (const EOnePupilOnly &e) {
        fail(own, PlainReason(e));
    } catch (const std::exception &e) {
        failOn(reading.isEmpty() ? own : reading, e);
    }
    // -1 means nothing drawn yet, so that a first call with no pass done still draws an empty bar,
    // and so that the erasing below can tell whether there is one.
    int drawn = -1;
    const auto shown = [&](int done, int total) {
        if (!progress)
            return;
        constexpr int Width = 30;
        const int filled = Width * done / std::max(1, total);
        // Redrawn only when the number of marks changes: of 90 passes in all, every third adds
        // one, as 30 * 45 / 90 = 15 and 30 * 48 / 90 = 16.
        if (filled == drawn)
            return;
        drawn = filled;
        err << "\rteaching [" << QString(filled, u'#') << QString(Width - filled, u'.') << "] " << done << " of "
            << total << " passes" << Qt::flush;
    };
    TPupilCheck check;
    // Emptied so that a file named while the pupils' samples were loaded is not blamed for a
    // failure during the check.
    reading.clear();
    try {
        check = session.CheckByPupil(KindSampleFolders(session.Kind(), samples), folderPath(own), pupils, passes, shown,
                                     nullptr, &reading);
    } catch (const std::exception &e) {
        // The bar has no line end, so it is wiped before the message, which would otherwise be
        // written on the same line.
        if (drawn >= 0)
            err << "\r" << QString(60, u' ') << "\r" << Qt::flush;
        failOn(reading.isEmpty() ? own : reading, e);
    }
    if (drawn >= 0)
        err << "\r" << QString(60, u' ') << "\r" << Qt::flush;
    // The heading explains both columns once, and gives the kind, passes and seed needed to repeat
    // the check.
    printLine(out, QStringLiteral("pupils of %1: %2; left out: taught on %3 and the other pupils' samples; "
                                  "with all: taught with every pupil's; %4, %5 passes, seed %6")
                       .arg(ShownPath(own))
                       .arg(check.pupilCount)
                       .arg(ShownPath(samples), NetKindName(check.kind))
                       .arg(passes)
                       .arg(check.seed));
    for (const TPupilShare &pupil : check.pupils)
        printPupil(out, pupil);
    return ExitOk;
}

int evaluateCommand(TLessonSession &session, const QCommandLineParser &parser, const Options &o, QTextStream &out,
                    QTextStream &err, bool progress)
{
    const QString command = QStringLiteral("evaluate");
    // Decided before requireOnly, whose list here lacks --by-author: that form has its own options
    // and takes no test folders.
    if (parser.isSet(o.byAuthor))
        return evaluateByAuthor(session, parser, o, out, err, progress);
    requireOnly(parser, o, command, {&o.kind, &o.passes, &o.samples, &o.variations, &o.seed, &o.rate, &o.verbose});
    const QStringList tests = parser.positionalArguments().mid(1);
    chooseNetwork(session, parser, o, command);
    const int passes = number(required(parser, o.passes, command), QStringLiteral("passes"), 1);
    const QString samples = required(parser, o.samples, command);
    if (tests.isEmpty())
        usage(QStringLiteral("evaluate needs at least one test folder"));
    // Every test folder is checked before teaching starts, so a wrong name at the end of the list
    // does not cost the whole run.
    for (const QString &test : tests) {
        requireFolder(test);
        requireTestSamples(test);
    }
    const bool verbose = parser.isSet(o.verbose);
    // The count and the time returned are not needed here. One network is taught and then tested
    // on each folder in turn.
    teach(session, samples, passes, err, progress, verbose);
    for (const QString &test : tests) {
        QString reading = test;
        TEvaluation result;
        try {
            // reading follows the file being read, so that a failure names it; it starts as the
            // folder for an error that comes before any file.
            result = EvaluateFolder(session.Network(), test, &reading);
        } catch (const std::exception &e) {
            failOn(reading, e);
        }
        reportLeftOut(err, test, result.leftOut, verbose);
        reportTooDeep(err, result.tooDeep);
        printEvaluation(out, result, test);
        // A folder of folders, such as print and strokes of the same fonts,
        // also gets its figures for each.
        const QString base = folderPath(test);
        for (const QString &sub : subfoldersOf(base)) {
            // The figures of a subfolder are taken from the result already at hand, so its samples
            // are not read a second time.
            const TEvaluation part = EvaluationUnder(result, base + sub + u'/');
            // A subfolder without samples has no share to print.
            if (part.Total() > 0)
                printEvaluation(out, part, base + sub);
        }
    }
    return ExitOk;
}

// What each distortion's strength counts.
QString strengthUnit(TDistortion kind)
{
    switch (kind) {
    case TDistortion::Noise:
        return QStringLiteral("% of the pixels flipped");
    case TDistortion::Shift:
        return QStringLiteral("pixels moved");
    case TDistortion::Rotation:
        return QStringLiteral("degrees turned");
    case TDistortion::Pen:
        return QStringLiteral("pixels thinner (-) or thicker (+)");
    }
    // Reached only by a kind the switch does not name.
    return {};
}

int robustnessCommand(TLessonSession &session, const QCommandLineParser &parser, const Options &o, QTextStream &out,
                      QTextStream &err)
{
    const QString command = QStringLiteral("robustness");
    requireOnly(parser, o, command, {&o.net, &o.seed, &o.distortion, &o.verbose});
    const QString file = required(parser, o.net, command);
    const QStringList tests = parser.positionalArguments().mid(1);
    if (tests.isEmpty())
        usage(QStringLiteral("robustness needs at least one test folder"));
    std::vector<TDistortion> kinds = AllDistortions();
    if (parser.isSet(o.distortion)) {
        TDistortion kind;
        // kind has no value until DistortionOfName finds the name; when it does not, usage throws,
        // so kind is never read unset.
        if (!DistortionOfName(parser.value(o.distortion), kind))
            usage(QStringLiteral("--distortion takes noise, shift, rotation or pen, not '%1'")
                      .arg(parser.value(o.distortion)));
        kinds = {kind};
    }
    // The same seed goes into every folder and distortion, and it is printed with the results so
    // that a run can be repeated.
    const quint32 seed = quint32(number(parser.value(o.seed), QStringLiteral("seed"), 0));
    // All folders are checked before the network is loaded and before any result is printed.
    for (const QString &test : tests) {
        requireFolder(test);
        requireTestSamples(test);
    }
    loadNetwork(session, file);
    for (const QString &test : tests) {
        QString reading = test;
        QList<TLeftOut> leftOut;
        QStringList tooDeep;
        std::vector<TLabelledGlyph> glyphs;
        try {
            // Loaded once for each folder; every distortion then starts from these same samples,
            // so their figures can be compared.
            glyphs = LoadTestSamples(test, &leftOut, &reading, &tooDeep);
        } catch (const std::exception &e) {
            failOn(reading, e);
        }
        reportLeftOut(err, test, leftOut, parser.isSet(o.verbose));
        reportTooDeep(err, tooDeep);
        printLine(out, QStringLiteral("robustness of %1 on %2 (%3 samples), seed %4")
                           .arg(ShownPath(file), ShownPath(test)).arg(glyphs.size()).arg(seed));
        for (const TDistortion kind : kinds) {
            TRobustness result;
            // Starts as the network's file, so that a failure before any sample is taken up names
            // the network; TryDistortion is given it to name the sample at fault.
            QString sample = file;
            try {
                result = TryDistortion(session.Network(), glyphs, kind, DefaultStrengths(kind), seed, {}, nullptr, &sample);
            } catch (const std::exception &e) {
                failOn(sample, e);
            }
            printLine(out, QStringLiteral("%1 (%2):").arg(DistortionName(kind), strengthUnit(kind)));
            // The strength is padded to three characters, which keeps the rows in line when a
            // pen's strength is negative.
            for (const TRobustnessPoint &point : result.points)
                printLine(out, QStringLiteral("  %1: %2% (%3/%4)")
                                   .arg(point.strength, 3)
                                   .arg(100.0 * point.Accuracy(), 0, 'f', 1)
                                   .arg(point.right)
                                   .arg(point.total));
        }
    }
    return ExitOk;
}

int importCommand(const QCommandLineParser &parser, const Options &o, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("import");
    requireOnly(parser, o, command, {&o.out, &o.author});
    const QString folder = required(parser, o.out, command);
    const QStringList pictures = parser.positionalArguments().mid(1);
    if (pictures.isEmpty())
        usage(QStringLiteral("import needs at least one picture or folder of pictures"));
    const QString author = parser.value(o.author);
    // Only a name that was given can be refused: one such as "!!" that cleaning leaves empty could
    // not appear in a file name. Without the option the author stays empty, and RunImport is left
    // to find one for each picture.
    if (parser.isSet(o.author) && CleanSampleAuthor(author).isEmpty())
        usage(QStringLiteral("--author takes a name with a letter or a digit, not '%1'").arg(author));
    // False from RunImport becomes exit code 1. No session takes part, as no network is needed.
    return RunImport(folder, author, pictures, out, err) ? ExitOk : ExitFailure;
}

} // namespace

int RunCli(const QStringList &args, QTextStream &out, QTextStream &err, bool progress, TLessonSession *lesson)
{
    // Made only for a command that needs one: the lesson holds a network of
    // every kind.
    std::unique_ptr<TLessonSession> own;
    const auto session = [&]() -> TLessonSession & {
        // A lesson from the caller is used as it is and stays the caller's; one made here belongs
        // to own and goes when RunCli returns.
        if (!lesson) {
            own = std::make_unique<TLessonSession>(TLocations::Current());
            lesson = own.get();
        }
        return *lesson;
    };
    Options o;
    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("teach, recognise, evaluate, robustness or import."));
    parser.addPositionalArgument(QStringLiteral("arguments"), QStringLiteral("Pictures, test folders or folders of pictures."),
                                 QStringLiteral("[PICTURE|TESTDIR|PICTUREDIR...]"));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions(
        {o.kind, o.passes, o.samples, o.out, o.net, o.variations, o.seed, o.rate, o.distortion, o.verbose, o.curve,
         o.test, o.force, o.author, o.byAuthor});
    try {
        // parse, unlike process, neither prints nor ends the program by itself, so errors and help
        // go to the streams given and the exit code goes back to the caller.
        if (!parser.parse(args))
            usage(parser.errorText());
        // Looked at before the command, so help is printed even when the command is absent or
        // lacks its required options.
        if (parser.isSet(help)) {
            out << parser.helpText();
            flushChecked(out);
            return ExitOk;
        }
        const QStringList positional = parser.positionalArguments();
        if (positional.isEmpty())
            usage(QStringLiteral("no command: teach, recognise, evaluate, robustness or import"));
        const QString command = positional.first();
        if (command == u"teach")
            return teachCommand(session(), parser, o, out, err, progress);
        // Both spellings are taken, though the help and the messages use only the first.
        if (command == u"recognise" || command == u"recognize")
            return recogniseCommand(session(), parser, o, out, err);
        if (command == u"evaluate")
            return evaluateCommand(session(), parser, o, out, err, progress);
        if (command == u"robustness")
            return robustnessCommand(session(), parser, o, out, err);
        if (command == u"import")
            return importCommand(parser, o, out, err);
        // Always throws, so the try block has no way out without an exit code.
        usage(QStringLiteral("unknown command '%1': teach, recognise, evaluate, robustness or import").arg(command));
    } catch (const UsageError &e) {
        // Wrong usage alone gives exit code 2 and points to the help; the handlers below give 1.
        // They go from the particular types to std::exception, which has to stay last or it would
        // catch the others.
        err << Name << ": " << QString::fromUtf8(e.what()) << " (see --help)" << Qt::endl;
        return ExitUsage;
    } catch (const WriteError &e) {
        err << Name << ": write error: " << QString::fromUtf8(e.what()) << Qt::endl;
        return ExitFailure;
    } catch (const Failure &e) {
        err << Name << ": " << QString::fromUtf8(e.what()) << Qt::endl;
        return ExitFailure;
    } catch (const std::exception &e) {
        // An error that no command tied to a file: PlainReason words it, and no file is named.
        err << Name << ": " << PlainReason(e) << Qt::endl;
        return ExitFailure;
    }
}
