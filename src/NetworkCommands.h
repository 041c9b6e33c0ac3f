#pragma once

#include "LessonQuestions.h"
#include "app/Settings.h"
#include "platform/widgets/FileDialog.h"
#include "session/LessonSession.h"

#include <QList>

#include <atomic>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;
class TGlyphEditor;
class TRightAnswerField;

// The main window's commands on the network held: "Создать сеть", the
// kinds, loading, saving and teaching runs. Each asks before a taught
// network would be lost, and keeps the controls that need a network, the
// size caption and the kind's menu item in step with the session.
class TNetworkCommands {
public:
    // The controls the commands keep in step.
    struct Controls {
        QLabel *caption = nullptr;          // CreateNetLabel
        QList<QWidget *> needNetwork;       // the thirteen classic controls
        QList<QAction *> needNetworkItems;  // their menu items
        QAction *pixel = nullptr, *whole = nullptr, *deep = nullptr;
        // What a run shows its samples in, and its number of passes.
        TGlyphEditor *editor = nullptr;
        TRightAnswerField *rightAnswer = nullptr;
        QProgressBar *bar = nullptr;   // TeachProgressBar
        QLineEdit *passes = nullptr;   // ArrTeachEdit
    };
    // open and save: the buttons' dialogs; network: the menu's own.
    TNetworkCommands(TLessonSession &session, const TLessonQuestions &questions, TSettings &settings,
                     TFileDialog &open, TFileDialog &save, TFileDialog &network, Controls controls);

    // "Создать сеть".
    void Create();
    // Chooses the kind of network: another kind discards the current
    // network, and the commands that need one wait for "Создать сеть".
    void SelectKind(TNetKind kind);
    // "Загрузить сеть", the classic button, in the shared dialog.
    void LoadClassic();
    // The menu's "Загрузить сеть…": at any time, a file of either kind.
    void LoadFromMenu();
    // Asks for a file name and saves the network there; false when the
    // dialog is cancelled.
    bool Save();
    // Whether the network held may be discarded: true when teaching has not
    // changed it since it was created, saved or loaded, or when the user
    // says so or saves it; false when the user cancels either.
    bool MayDiscard();
    // "Обучение выборкой": a run of as many passes as the field says; a run
    // started while one goes runs inside it.
    void Teach();
    // "Стоп": the run going ends at the start of its next pass.
    void Stop() { stopRequest_ = true; }
    // Whether "Стоп" was pressed and no run has honoured it yet. Shared by
    // every run, nested ones included.
    bool StopRequested() const { return stopRequest_; }
    // Checks the kind's menu item and keeps the kind for the next start.
    void ShowKind();
    // Enables or disables the thirteen controls that need a network.
    void EnableControls(bool enabled);

private:
    void setCaption(const QString &caption);

    TLessonSession &session_;
    const TLessonQuestions &questions_;
    TSettings &settings_;
    TFileDialog &open_, &save_, &network_;
    Controls controls_;
    std::atomic<bool> stopRequest_ = false;
};
