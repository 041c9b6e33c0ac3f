/*
 * Runs the two class-file commands of the menu, moving samples and a network between the session,
 * a class file and the status line. Save gathers the samples, puts its questions and only then
 * writes; Add reads the chosen file whole, merges it and words the result. A cancelled dialog ends
 * either command silently, while a failure is thrown up to the Guard around each menu item.
 * InstallClassFileItems ties it together: the window becomes parent of the commands and of both
 * items, and the session, held by reference, must outlive them.
 */
#include "ClassFileCommands.h"

#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/ClassFile.h"
#include "teaching/OwnSamples.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

QString ClassFileFilter()
{
    return TClassFileCommands::tr("Образцы класса (*.vclass)|*.vclass|Все файлы (*.*)|*.*");
}

// The network held as its file's bytes, named after the class file.
void PackNetwork(const TLetterNetwork &network, const QString &classFile, TClassFileContent &content)
{
    // Save writes only to a path, so the network's bytes pass through a temporary folder, which
    // goes with its contents when dir leaves scope, also on a throw.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("сеть.net"));
    network.Save(path);
    content.network = ReadFileAtMost(path, TClassFileLimits{}.maxFileBytes);
    // completeBaseName drops just the last suffix: "class.2.vclass" gives the stem "class.2". A
    // stem that cleans to nothing falls back to "сеть".
    const QString stem = CleanSampleAuthor(QFileInfo(classFile).completeBaseName());
    content.networkName = (stem.isEmpty() ? QStringLiteral("сеть") : stem) + QStringLiteral(".net");
}

// The run settings carried with a network; the pixel network's file says
// no rate, as that network keeps its own.
QString SettingsText(const TClassFileContent &content)
{
    // content.runSettings must be set: Save fills it together with the network, and Add tests it
    // before calling.
    const TRunSettings &settings = *content.runSettings;
    const QString seed = settings.seed ? TClassFileCommands::tr("зерно %1").arg(*settings.seed)
                                       : TClassFileCommands::tr("без зерна");
    if (CarriesPixelNetwork(content))
        return seed;
    return TClassFileCommands::tr("%1, скорость %2").arg(seed, RateText(settings.rate));
}

} // namespace

TClassFileCommands::TClassFileCommands(TLessonSession &session, QWidget &window,
                                       std::function<void(const QString &)> status)
    : QObject(&window), SaveDialog(TFileDialog::Save, ClassFileFilter(), &window),
      OpenDialog(TFileDialog::Open, ClassFileFilter(), &window), session_(session), status_(std::move(status))
{
    setObjectName(QStringLiteral("ClassFileCommands"));
    // Three answers: Yes, No, and nothing for Cancel, which is also what Escape gives. Enter takes
    // the default, No, so a network goes in only by a deliberate choice.
    AskIncludeNetwork = [&window]() -> std::optional<bool> {
        const auto answer = QMessageBox::question(
            &window, tr("Образцы класса"), tr("Положить в файл и текущую сеть с её настройками обучения?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        if (answer == QMessageBox::Cancel)
            return std::nullopt;
        return answer == QMessageBox::Yes;
    };
    AskReplace = [&window](const QString &path) {
        return QMessageBox::question(&window, tr("Образцы класса"), tr("Файл «%1» уже есть. Заменить его?").arg(path),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
}

// Nothing reaches the chosen path until every question is answered, so each early return leaves
// the disk as it was.
void TClassFileCommands::Save()
{
    const QString folder = session_.SampleFolder;
    QStringList skipped;
    TClassFileContent content = CollectClassSamples(folder, skipped);
    // Raised before the first question, so that nobody picks a file name for an empty collection.
    if (content.samples.empty())
        throw Exception(tr("Своих образцов класса нет: в папке «%1» нет ни одного.").arg(folder).toStdString());
    bool withNetwork = false;
    if (session_.Network().Exists()) {
        // Cancel here gives up the whole save; No goes on with the samples alone.
        const std::optional<bool> answer = AskIncludeNetwork();
        if (!answer)
            return;
        withNetwork = *answer;
    }
    if (SaveDialog.InitialDir.isEmpty())
        SaveDialog.InitialDir = QDir::homePath();
    if (!SaveDialog.Execute())
        return;
    QString path = SaveDialog.FileName;
    // "class" becomes "class.vclass", but "class.7" already has a suffix and stays. The check for
    // an existing file has to follow this step, as the dialog saw the name without the suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".vclass");
    // Remembered even if the user then declines to replace the file, so the next try starts in the
    // same folder.
    SaveDialog.InitialDir = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(path) && !AskReplace(path))
        return;
    // Packing waits for path, which names the network inside the file. If it throws, the class
    // file has not been touched yet.
    if (withNetwork) {
        PackNetwork(session_.Network(), path, content);
        content.runSettings = session_.RunSettings();
    }
    WriteClassFile(path, content);
    // Worded after the write, so a failed write never reports success.
    QString text = tr("Образцы класса сохранены: %1 в «%2»")
                       .arg(CountText(int(content.samples.size()), tr("образец"), tr("образца"), tr("образцов")), path);
    if (withNetwork)
        text += tr(", с сетью (%1)").arg(SettingsText(content));
    if (!skipped.isEmpty())
        text += tr("; не вошли: %1").arg(skipped.join(QStringLiteral(", ")));
    status_(text);
}

void TClassFileCommands::Add()
{
    if (OpenDialog.InitialDir.isEmpty())
        OpenDialog.InitialDir = QDir::homePath();
    if (!OpenDialog.Execute())
        return;
    const QString path = OpenDialog.FileName;
    OpenDialog.InitialDir = QFileInfo(path).absolutePath();
    // Read and checked whole before anything is written.
    const TClassFileContent content = ReadClassFile(path);
    const TClassMerge merge = MergeClassFile(content, session_.SampleFolder, session_.Locations.NetFolder());
    QString text = ClassMergeText(merge);
    // Settings are told only when the merge gives a path for the network; the second test keeps
    // SettingsText from reading an empty optional, as a file may carry a network without them.
    if (!merge.networkPath.isEmpty() && content.runSettings)
        text += QStringLiteral(" (%1)").arg(SettingsText(content));
    status_(text);
}

TClassFileCommands *InstallClassFileItems(QMenu &menu, QAction *before, QWidget &window, TLessonSession &session,
                                          std::function<void(const QString &)> status)
{
    auto *commands = new TClassFileCommands(session, window, std::move(status));
    commands->SaveItem = new QAction(TClassFileCommands::tr("Сохранить образцы класса…"), &window);
    commands->SaveItem->setObjectName(QStringLiteral("SaveClassSamplesItem"));
    commands->AddItem = new QAction(TClassFileCommands::tr("Добавить образцы класса…"), &window);
    commands->AddItem->setObjectName(QStringLiteral("AddClassSamplesItem"));
    // Both go before the same action, so the order of these two calls is their order in the menu.
    menu.insertAction(before, commands->SaveItem);
    menu.insertAction(before, commands->AddItem);
    // Guard stops exceptions here, as they must not pass through Qt's event loop. With commands as
    // the context object, the connection ends when it is destroyed.
    QObject::connect(commands->SaveItem, &QAction::triggered, commands, [commands] { Guard([commands] { commands->Save(); }); });
    QObject::connect(commands->AddItem, &QAction::triggered, commands, [commands] { Guard([commands] { commands->Add(); }); });
    return commands;
}
