#pragma once

#include "network/LetterNetwork.h"

#include <QString>

#include <vector>

// The answers to the question asked before a network taught since it was
// last saved or loaded would be discarded.
enum class TSaveAnswer { Save, DontSave, Cancel };

// What the window knows of its network beyond the weights: the file it was
// last saved to or loaded from, the passes taught since it was created or
// loaded, and whether teaching changed it since it was created, saved or
// loaded. A network that teaching has not changed since then loses nothing
// when it is discarded.
class TNetworkRecord {
public:
    // A new network: no file, no passes, nothing to lose.
    void Created();
    // The network was read from path: nothing to lose, passes count anew.
    void Loaded(const QString &path);
    // The network was written to path: nothing to lose.
    void Saved(const QString &path);
    // Teaching changed (or may have changed) the weights; no step can be
    // undone after it.
    void Taught()
    {
        unsaved_ = true;
        painted_ = false;
        beforeSteps_.clear();
    }
    // A teaching pass ended.
    void PassTaught()
    {
        ++passes_;
        beforeSteps_.clear();
    }
    // A teaching step changed the weights; StepUndone, once an undo has put
    // them back bit for bit, returns to what held before the step, unless
    // the network was saved or loaded in between (a file then holds other
    // weights). Steps are undone last first, as many as were taken.
    void StepTaken();
    void StepUndone();
    // Painting changed the weights: the network is changed until the taught
    // weights come back (PaintTakenBack), when it is as changed as it was
    // before painting began, unless it was saved in between. Teaching, a
    // step or another network ends the painting.
    void Painted();
    void PaintTakenBack();

    bool Unsaved() const { return unsaved_; }
    // The file last saved to or loaded from; empty when there is none.
    const QString &File() const { return file_; }
    int Passes() const { return passes_; }

    // The status bar's name for the network held, such as
    // "Нейроны букв · буквы.net · проходов: 20"; "Сети нет" when none exists.
    QString Summary(TNetKind kind, bool exists) const;

private:
    QString file_;
    int passes_ = 0;
    bool loaded_ = false;
    bool unsaved_ = false;
    // For each step that can be undone, last on top: whether the network
    // differed from its file before it.
    std::vector<bool> beforeSteps_;
    // While painted: whether the network differed from its file before
    // painting began.
    bool painted_ = false;
    bool beforePaint_ = false;
};

// "Сеть сохранена: буквы.net (нейроны букв)."
QString NetSavedText(TNetKind kind, const QString &path);
// "Сеть загружена: буквы.net (нейроны букв)."
QString NetLoadedText(TNetKind kind, const QString &path);
