#pragma once

#include "GlyphCommands.h"
#include "LessonQuestions.h"
#include "NetworkCommands.h"
#include "app/Settings.h"
#include "platform/widgets/FileDialog.h"
#include "session/LessonSession.h"
#include "ui_MainForm.h"
#include "views/ViewsHost.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class TAboutForm;
class TGlyphEditor;
class TGlyphHistory;
class THelpWindow;
class TRightAnswerField;
class TStatusLine;
class TViewsController;

// The main window: the glyph editor, the network's commands and the theory
// sheet, over the lesson its session holds. The layout, and with it every
// control under its own name, comes from MainForm.ui; this class wires each
// control's event to its handler, runs every handler inside the error guard,
// and shows what the session tells.
class TMainForm : public QMainWindow, public Ui::TMainForm, public TViewsHost, public TLessonQuestions {
    Q_OBJECT

    // Made first: the fields below refer to it.
    std::unique_ptr<TLessonSession> session_;

public:
    // The client area under the menu bar.
    static constexpr int ClientWidth = 777;
    static constexpr int ClientHeight = 620;

    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // "Правка": the glyph's steps undone and redone.
    QAction *UndoItem = nullptr;
    QAction *RedoItem = nullptr;
    TGlyphHistory &GlyphHistory();
    TGlyphEditor &GlyphEditor() { return *editor_; }
    // The lesson behind the window and its views.
    TLessonSession &Session() override { return *session_; }

    // The teacher's guide that "Помощь" → "Руководство" shows; null until
    // first asked for.
    THelpWindow *HelpWindow() const { return help_; }

    // The About window that N4Click shows, created hidden after this one.
    void SetAboutForm(TAboutForm *form) { AboutForm = form; }

    // The buttons' dialogs: one shared by opening a glyph and loading a
    // network, the other saves.
    TFileDialog OpenDialog;
    TFileDialog SaveDialog;
    // The menu's own: "Открыть рисунок…" (pictures, in the folder it used
    // last, at first the shipped samples) and "Загрузить сеть…" (networks,
    // in the network folder).
    TFileDialog PictureDialog;
    TFileDialog NetworkDialog;

    // The pixel network; the current one while that kind is chosen.
    TNet &Net;

    // The windows that show the network, its learning and its tests.
    TViewsController &Views() { return *views_; }
    // Chooses the kind of network: another kind discards the current
    // network, and the commands that need one wait for "Создать сеть".
    void SelectKind(TNetKind kind);

    // Under "Результат": whether the answer there is for an earlier glyph
    // or network.
    QLabel *AnswerNote() const;
    // The status bar's field for what the program has just done.
    QLabel *StatusText() const;
    // The status bar's permanent field naming the network held.
    QLabel *NetworkText() const;
    // "Сеть" → "Глубокая сеть", the third kind.
    QAction *DeepKindItem = nullptr;
    // "Сеть" → "Настройки обучения…".
    QAction *RunSettingsItem = nullptr;
    // "Файл" → "Собрать образцы…", and the round's window while one is open.
    QAction *CollectSamplesItem = nullptr;
    TCollectionRoundWindow *RoundWindow() const;

    // Repaints the magnified view in target from the picture of source: one
    // 9 by 9 cell per pixel, over the source control's bounds. The cells are
    // drawn when the view is next painted or read.
    void ShowBigImage(TImage *source, TImage *target);

    // Whether "Стоп" was pressed and no run has honoured it yet. Shared by
    // every run, nested ones included.
    bool StopRequested() const;

    // What the views see of the window.
    QWidget &Window() override { return *this; }
    const TBitmap *Glyph() const override;
    void OpenSample(const QString &path) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The classic handlers, each the command of its control.
    void OpenButtonClick() { glyph_->Open(); }
    void FormCreate();
    void ImageMouseDown(Qt::MouseButtons shift, int x, int y);
    void ImageClick() { ShowBigImage(Image, BigImage); }
    void SaveNetButtonClick() { network_->Save(); }
    void LoadNetButtonClick() { network_->LoadClassic(); }
    void RecognizeButtonClick();
    void StopButtonClick() { network_->Stop(); }
    void ArrayTeachButtonClick() { network_->Teach(); }
    void CreateNetButtonClick() { network_->Create(); }
    void N2Click();
    void N4Click();
    void NewPicture();

    void GuideItemClick();
    void VariationsItemClick();
    void StrokeEnded();
    // Recognises the glyph when "Распознавать при рисовании" is on.
    void RecognizeWhileDrawing();
    void ConnectHandlers();

    TAboutForm *AboutForm = nullptr;
    TSettings settings_;
    TGlyphEditor *editor_ = nullptr;
    TStatusLine *statusLine_ = nullptr;
    std::unique_ptr<TRightAnswerField> rightAnswer_;
    std::unique_ptr<TNetworkCommands> network_;
    std::unique_ptr<TGlyphCommands> glyph_;
    TViewsController *views_ = nullptr;
    THelpWindow *help_ = nullptr;
};