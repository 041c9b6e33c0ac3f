#pragma once

#include "platform/widgets/FileDialog.h"
#include "session/LessonSession.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

// "Файл" → "Сохранить образцы класса…" packs the class's own samples, and
// at the user's word the network held with its run settings, into one class
// file; "Добавить образцы класса…" merges one into the own-samples folder
// without replacing any file. Both tell the status line what they did.
class TClassFileCommands : public QObject {
    Q_OBJECT

public:
    TClassFileCommands(TLessonSession &session, QWidget &window, std::function<void(const QString &)> status);

    // The two menu items.
    QAction *SaveItem = nullptr;
    QAction *AddItem = nullptr;
    // The dialogs for the file saved and the file added.
    TFileDialog SaveDialog;
    TFileDialog OpenDialog;
    // Whether the network held and its run settings go into the file too;
    // nothing when cancelled. Tests replace it.
    std::function<std::optional<bool>()> AskIncludeNetwork;
    // Whether the class file at path, which is there, may be replaced.
    std::function<bool(const QString &path)> AskReplace;

    // The commands behind the items; failures raise for the error guard.
    void Save();
    void Add();

private:
    TLessonSession &session_;
    std::function<void(const QString &)> status_;
};

// Makes the commands for window and puts their items into menu before the
// item before.
TClassFileCommands *InstallClassFileItems(QMenu &menu, QAction *before, QWidget &window, TLessonSession &session,
                                          std::function<void(const QString &)> status);
