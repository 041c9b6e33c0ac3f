#include "cli/Cli.h"

#include "letters/Alphabet.h"
#include "network/LetterNetwork.h"
#include "network/MakeNetwork.h"
#include "network/PixelNet.h"
#include "network/PixelNetFile.h"
#include "network/WholeNetFile.h"
#include "network/WholeNetwork.h"
#include "platform/ErrorText.h"
#include "platform/FileIO.h"
#include "platform/Random.h"
#include "teaching/Evaluation.h"
#include "teaching/SampleTeaching.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace {

const QString Name = QStringLiteral("velmikocr-cli");

const QString Description = QStringLiteral(
    "Teaches, uses and tests the networks of VelmikOCR without a window.\n"
    "\n"
    "Commands:\n"
    "  teach --kind pixel|whole --passes N --samples DIR --out FILE.net\n"
    "      teaches a new network N passes over the samples of DIR and saves it.\n"
    "  recognise --net FILE.net PICTURE...\n"
    "      prints, for every picture, its name and the letter the network reads.\n"
    "  evaluate --kind pixel|whole --passes N --samples DIR TESTDIR...\n"
    "      teaches a new network from DIR, then prints for every TESTDIR the share\n"
    "      of its samples read right and its ten most frequent confusions.\n"
    "\n"
    "A sample is a file whose name contains \"bmp\"; its letter is the first\n"
    "character of its name. The kind of a network file is read from the file.\n"
    "Exit codes: 0 done, 1 an error (its message on standard error), 2 wrong usage.");

// Wrong usage: reported in one line, exit code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void usage(const QString &message)
{
    throw UsageError(message.toStdString());
}

struct Options {
    QCommandLineOption kind{QStringLiteral("kind"), QStringLiteral("The kind of network: pixel or whole."),
                            QStringLiteral("pixel|whole")};
    QCommandLineOption passes{QStringLiteral("passes"), QStringLiteral("Passes of teaching over the samples."),
                              QStringLiteral("N")};
    QCommandLineOption samples{QStringLiteral("samples"), QStringLiteral("The folder of samples to teach."),
                               QStringLiteral("DIR")};
    QCommandLineOption out{QStringLiteral("out"), QStringLiteral("The network file to write."),
                           QStringLiteral("FILE.net")};
    QCommandLineOption net{QStringLiteral("net"), QStringLiteral("The network file to read."),
                           QStringLiteral("FILE.net")};
    QCommandLineOption variations{
        QStringLiteral("variations"),
        QStringLiteral("Variations taught beside each sample by a whole-glyph network (default %1).")
            .arg(TWholeNetwork::DefaultVariations),
        QStringLiteral("N")};
    QCommandLineOption seed{QStringLiteral("seed"),
                            QStringLiteral("Seed of a new network's random weights (default 1)."),
                            QStringLiteral("N"), QStringLiteral("1")};
};

void requireOnly(const QCommandLineParser &parser, const Options &o, const QString &command,
                 const QList<const QCommandLineOption *> &allowed)
{
    for (const QCommandLineOption *option :
         {&o.kind, &o.passes, &o.samples, &o.out, &o.net, &o.variations, &o.seed}) {
        if (parser.isSet(*option) && !allowed.contains(option))
            usage(QStringLiteral("%1 takes no --%2").arg(command, option->names().first()));
    }
}

QString required(const QCommandLineParser &parser, const QCommandLineOption &option, const QString &command)
{
    if (!parser.isSet(option))
        usage(QStringLiteral("%1 needs --%2").arg(command, option.names().first()));
    return parser.value(option);
}

int number(const QString &text, const QString &name, int least)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < least)
        usage(QStringLiteral("--%1 takes a whole number from %2, not '%3'").arg(name).arg(least).arg(text));
    return value;
}

TNetKind kindOf(const QString &text)
{
    if (text == NetKindName(TNetKind::Pixel))
        return TNetKind::Pixel;
    if (text == NetKindName(TNetKind::Whole))
        return TNetKind::Whole;
    usage(QStringLiteral("--kind takes pixel or whole, not '%1'").arg(text));
}

// A new network of the kind and settings the options ask for.
std::unique_ptr<TLetterNetwork> newNetwork(const QCommandLineParser &parser, const Options &o, const QString &command)
{
    const TNetKind kind = kindOf(required(parser, o.kind, command));
    auto network = MakeNetwork(kind);
    if (parser.isSet(o.variations)) {
        const int count = number(parser.value(o.variations), QStringLiteral("variations"), 0);
        if (kind != TNetKind::Whole)
            usage(QStringLiteral("--variations is for --kind whole"));
        static_cast<TWholeNetwork &>(*network).SetVariations(count);
    }
    RandSeed(std::uint32_t(number(parser.value(o.seed), QStringLiteral("seed"), 0)));
    return network;
}

QString folderPath(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A run's progress as a bar on a terminal, redrawn when the pass changes.
class ProgressBar : public TTeachingObserver {
public:
    explicit ProgressBar(QTextStream &err) : err_(err) {}
    void PassStarted(int, int passes) override { passes_ = passes; }
    void SampleTaught(const TTeachingSample &, const TTaught &, int pass) override
    {
        if (pass == drawn_)
            return;
        drawn_ = pass;
        constexpr int Width = 30;
        const int done = Width * pass / std::max(1, passes_);
        err_ << "\rteaching [" << QString(done, u'#') << QString(Width - done, u'.') << "] pass " << pass << " of "
             << passes_ << Qt::flush;
    }
    void RunEnded(TRunEnd, int) override { err_ << "\r" << QString(60, u' ') << "\r" << Qt::flush; }

private:
    QTextStream &err_;
    int passes_ = 1;
    int drawn_ = 0;
};

// Teaches network passes times over the samples of folder by the window's
// teaching loop, with a bar on err when progress is wanted.
void teach(TLetterNetwork &network, const QString &folder, int passes, QTextStream &err, bool progress)
{
    if (!QFileInfo(folder).isDir())
        throw Exception(QStringLiteral("Нет папки образцов \"%1\".").arg(folder).toStdString());
    network.Create();
    TSampleSource samples(QStringList{folderPath(folder)});
    ProgressBar bar(err);
    TTeachingObserver silent;
    std::atomic<bool> stop = false;
    TeachSamples(samples, passes, [&network]() -> TLetterNetwork & { return network; }, progress ? bar : silent, stop);
}

QString letter(int letterClass)
{
    return LetterText(letterClass);
}

int teachCommand(const QCommandLineParser &parser, const Options &o, QTextStream &err, bool progress)
{
    const QString command = QStringLiteral("teach");
    requireOnly(parser, o, command, {&o.kind, &o.passes, &o.samples, &o.out, &o.variations, &o.seed});
    if (!parser.positionalArguments().mid(1).isEmpty())
        usage(QStringLiteral("teach takes no pictures or folders beside its options"));
    auto network = newNetwork(parser, o, command);
    const int passes = number(required(parser, o.passes, command), QStringLiteral("passes"), 1);
    const QString samples = required(parser, o.samples, command);
    const QString out = required(parser, o.out, command);
    teach(*network, samples, passes, err, progress);
    network->Save(out);
    return ExitOk;
}

int recogniseCommand(const QCommandLineParser &parser, const Options &o, QTextStream &out)
{
    const QString command = QStringLiteral("recognise");
    requireOnly(parser, o, command, {&o.net});
    const QString file = required(parser, o.net, command);
    const QStringList pictures = parser.positionalArguments().mid(1);
    if (pictures.isEmpty())
        usage(QStringLiteral("recognise needs at least one picture"));
    if (!FileExists(file))
        throw EInOutError(2);
    const TNetKind kind = NetFileKind(file) == TNetFileKind::Whole ? TNetKind::Whole : TNetKind::Pixel;
    auto network = MakeNetwork(kind);
    network->Load(file);
    for (const QString &picture : pictures)
        out << picture << '\t' << network->Recognize(LoadSampleBitmap(picture)) << Qt::endl;
    return ExitOk;
}

int evaluateCommand(const QCommandLineParser &parser, const Options &o, QTextStream &out, QTextStream &err,
                    bool progress)
{
    const QString command = QStringLiteral("evaluate");
    requireOnly(parser, o, command, {&o.kind, &o.passes, &o.samples, &o.variations, &o.seed});
    const QStringList tests = parser.positionalArguments().mid(1);
    auto network = newNetwork(parser, o, command);
    const int passes = number(required(parser, o.passes, command), QStringLiteral("passes"), 1);
    const QString samples = required(parser, o.samples, command);
    if (tests.isEmpty())
        usage(QStringLiteral("evaluate needs at least one test folder"));
    for (const QString &test : tests)
        if (!QFileInfo(test).isDir())
            throw Exception(QStringLiteral("Нет папки для проверки \"%1\".").arg(test).toStdString());
    teach(*network, samples, passes, err, progress);
    auto accuracy = [&out](const TEvaluation &result, const QString &folder) {
        out << QStringLiteral("accuracy: %1% %2 (%3/%4)")
                   .arg(100.0 * result.Accuracy(), 0, 'f', 1)
                   .arg(folder)
                   .arg(result.right)
                   .arg(result.Total())
            << Qt::endl;
    };
    for (const QString &test : tests) {
        const TEvaluation result = EvaluateFolder(*network, test);
        accuracy(result, test);
        // A folder of folders, such as print and strokes of the same fonts,
        // also gets a line for each.
        const QString base = folderPath(test);
        const QStringList subfolders = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &sub : subfolders) {
            const TEvaluation part = EvaluationUnder(result, base + sub + u'/');
            if (part.Total() > 0)
                accuracy(part, base + sub);
        }
        for (const TConfusion &c : TopConfusions(result, 10))
            out << "  " << letter(c.rightClass) << " read as " << letter(c.answerClass) << ": " << c.count
                << Qt::endl;
    }
    return ExitOk;
}

} // namespace

int RunCli(const QStringList &args, QTextStream &out, QTextStream &err, bool progress)
{
    Options o;
    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("teach, recognise or evaluate."));
    parser.addPositionalArgument(QStringLiteral("arguments"), QStringLiteral("Pictures or test folders."),
                                 QStringLiteral("[PICTURE|TESTDIR...]"));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions({o.kind, o.passes, o.samples, o.out, o.net, o.variations, o.seed});
    try {
        if (!parser.parse(args))
            usage(parser.errorText());
        if (parser.isSet(help)) {
            out << parser.helpText();
            return ExitOk;
        }
        const QStringList positional = parser.positionalArguments();
        if (positional.isEmpty())
            usage(QStringLiteral("no command: teach, recognise or evaluate"));
        const QString command = positional.first();
        if (command == u"teach")
            return teachCommand(parser, o, err, progress);
        if (command == u"recognise" || command == u"recognize")
            return recogniseCommand(parser, o, out);
        if (command == u"evaluate")
            return evaluateCommand(parser, o, out, err, progress);
        usage(QStringLiteral("unknown command '%1': teach, recognise or evaluate").arg(command));
    } catch (const UsageError &e) {
        err << Name << ": " << QString::fromUtf8(e.what()) << " (see --help)" << Qt::endl;
        return ExitUsage;
    } catch (const std::exception &e) {
        err << Name << ": " << ErrorBoxText(ExceptionMessage(e)) << Qt::endl;
        return ExitFailure;
    }
}
