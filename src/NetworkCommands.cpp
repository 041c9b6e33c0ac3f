/*
 * Carries out the main window's commands on the network: create, choose a kind, load, save, teach
 * and stop. Those that replace the network go through MayDiscard first and change nothing when it
 * says no; afterwards they bring the caption and the controls in step where needed. The session
 * does the actual work, and one stop flag links Stop with the run started by Teach.
 */
#include "NetworkCommands.h"

#include "RightAnswerField.h"
#include "RunView.h"
#include "platform/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

TNetworkCommands::TNetworkCommands(TLessonSession &session, const TLessonQuestions &questions, TSettings &settings,
                                   TFileDialog &open, TFileDialog &save, TFileDialog &network, Controls controls)
    : session_(session), questions_(questions), settings_(settings), open_(open), save_(save), network_(network),
      controls_(std::move(controls))
{
}

void TNetworkCommands::Create()
{
    if (!MayDiscard())
        return;
    setCaption(session_.CreateNetwork());
    EnableControls(true);
}

void TNetworkCommands::setCaption(const QString &caption)
{
    QLabel &label = *controls_.caption;
    label.setText(caption);
    // Labels size themselves to their text; this is the one whose text changes.
    label.resize(label.sizeHint().width(), label.height());
}

void TNetworkCommands::EnableControls(bool enabled)
{
    for (QWidget *control : controls_.needNetwork)
        control->setEnabled(enabled);
    for (QAction *item : controls_.needNetworkItems)
        item->setEnabled(enabled);
}

void TNetworkCommands::ShowKind()
{
    const TNetKind kind = session_.Kind();
    (kind == TNetKind::Whole ? controls_.whole : kind == TNetKind::Deep ? controls_.deep : controls_.pixel)
        ->setChecked(true);
    settings_.SetNetworkKind(kind);
}

void TNetworkCommands::SelectKind(TNetKind kind)
{
    // Cancelled, the menu goes back to the kind held.
    if (kind == session_.Kind() || !MayDiscard()) {
        ShowKind();
        return;
    }
    session_.SelectKind(kind);
    // The new kind starts without a network, so the caption shows zero and the controls wait for
    // Create or a load from the menu.
    setCaption(QCoreApplication::translate("TMainForm", "Размер сети = 0 байт."));
    EnableControls(false);
}

bool TNetworkCommands::MayDiscard()
{
    if (!session_.NetworkUnsaved())
        return true;
    switch (questions_.AskSaveNetwork()) {
    case TSaveAnswer::Save:
        // Choosing to save is not enough: cancelling the file dialog makes Save return false, and
        // the network is kept.
        return Save();
    case TSaveAnswer::DontSave:
        return true;
    case TSaveAnswer::Cancel:
        break;
    }
    return false;
}

bool TNetworkCommands::Save()
{
    save_.InitialDir = session_.Locations.NetFolder();
    session_.Locations.MakeUserFolder(save_.InitialDir);
    if (!save_.Execute())
        return false;
    session_.SaveNetwork(save_.FileName);
    return true;
}

void TNetworkCommands::LoadFromMenu()
{
    if (!MayDiscard())
        return;
    network_.InitialDir = session_.Locations.NetFolder();
    if (!network_.Execute())
        return;
    // Both are read before the load, which may change them. A pixel network replaced by another
    // pixel one keeps its caption; a first network or a change of kind sets it.
    const bool held = session_.Network().Exists();
    const TNetKind before = session_.Kind();
    // With no network yet, a load does what "Создать сеть" does for the
    // controls and the caption.
    if (session_.LoadNetwork(network_.FileName) != before || !held)
        setCaption(session_.Network().Caption());
    EnableControls(true);
}

// Does not enable the controls, unlike LoadFromMenu: its button is among those that need a
// network, so they are on already.
void TNetworkCommands::LoadClassic()
{
    if (!MayDiscard())
        return;
    open_.InitialDir = session_.Locations.NetFolder();
    if (!open_.Execute())
        return;
    const TNetKind before = session_.Kind();
    // The file tells its kind; loading one of the other kind switches to it.
    if (session_.LoadNetwork(open_.FileName) != before)
        setCaption(session_.Network().Caption());
}

void TNetworkCommands::Teach()
{
    // Cleared so that a stop left from before does not end this run at once.
    stopRequest_ = false;
    QProgressBar &bar = *controls_.bar;
    TProgressRange range = ProgressOf(bar);
    range.SetMin(1);
    range.SetPosition(1);
    // The bar is put back to its start before the field is read; the maximum follows once the
    // number of passes is known.
    SetProgress(bar, range);
    const int passes = StrToInt(controls_.passes->text());
    range.SetMax(passes);
    SetProgress(bar, range);

    TRunView view(*controls_.editor, controls_.rightAnswer->Edit(), bar, bar.screen()->refreshRate(),
                  session_.Network().Kind() == TNetKind::Pixel);
    // Held to the end of Teach, so letters the run puts in the field count as RunSample and not as
    // typed. The earlier source returns when the guard goes, also after an exception.
    const auto samples = controls_.rightAnswer->From(TRightAnswerSource::RunSample);
    session_.GlyphReplaced();
    session_.Teach(passes, view, stopRequest_);
}
