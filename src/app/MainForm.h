#pragma once
// The main window: menus, button bar, status bar with progress and abort, the drawing area
// with the chart view, the recent-files list, opening and saving charts, the busy state of
// long operations and the settings kept between sessions. It is the chart editor the
// elements talk to.
#include "app/ViewerLogic.h"
#include "app/ViewPainter.h"
#include "chart/ChartEditor.h"
#include "chart/UndoHistory.h"
#include "generate/GenerationRun.h"
#include "generate/ImportOptions.h"
#include "generate/ImportProfiles.h"
#include "output/forms/ExportCommands.h"
#include "output/forms/PdfCommands.h"
#include "output/forms/PrintCommands.h"
#include "output/PageSetup.h"
#include "output/PaperList.h"
#include "platform/SettingsModel.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTimer;
class QToolBar;
class TDialogHelpMessageSink;
class TLinkExpander;
class THelpMessageSink;
class TDrawingArea;
class TDrawingAreaPopup;
class TEditRouter;
class TFormatMenu;
class TNavControl;
class TMagnifierForm;
class TPalette;
struct TPalettePick;
class TOrrimberEdit;
class TPageSetupForm;
class TRulerForm;
class TTextOverForm;
class TChartText;
class TRootSelForm;
class TQueryWithOption;

// Where the program keeps its files. Folder paths end with "/".
struct TAppFolders
{
    QString ProgramFolder;
    QString HelpFolder;
    QString UserDataFolder;
    QString DocumentsFolder;
    QString TempFolder;
    QString SettingsFile;
    QString GrammarFile;
    QString GedcomErrorFile;
};

// Works the folders out from the system's per-user locations and creates them; the temporary
// folder is private to the user (mode 0700).
TAppFolders EstablishFolders(const QString &programFolder);

// Imports a GEDCOM file and charts it at once (kind 0 descendant, 1 ancestral, 2 wheel).
// Answers whether it ran; the GEDCOM import installs its own function here.
using TGedcomImportFunction =
    std::function<bool(const QString &file, int kind, int root, bool readerFlag)>;
TGedcomImportFunction &GedcomImportEntry();

// The checked state a toggle command asks for: that of the menu item or button that was
// triggered, or the opposite of the item's when the command is called directly.
bool ToggledState(QObject *sender, QAction *item, QAction *button);

class THistoryForm;
class TFindTextForm;
class QPrinter;

class TMainForm : public QMainWindow, public TChartEditor, public TGenerationHost
{
    Q_OBJECT
public:
    // `settingsFile` overrides the per-user settings path (tests).
    explicit TMainForm(const QStringList &arguments = {}, const QString &settingsFile = QString());
    ~TMainForm() override;

    // ---- state ----
    TAppFolders Folders;
    TSettings Settings;
    // The current import options (kept in the settings file) and the profile they came from.
    TImportOptions ImportOptions = DefaultImportOptions();
    TImportProfiles ImportProfiles;
    QString CurrentChartFile;
    bool ChartModified = false;
    int CurrentTool = 0;
    QStringList RecentFiles;
    bool Busy = false;
    bool AbortRequested = false;
    bool UpdaterLaunched = false;
    bool Closing = false;
    bool FirstPaintPending = true;
    bool StartupDone = false;
    QStringList Arguments;
    // Every command shown ("[Prefs] Edition=Full" or "--full"), or the viewer configuration.
    bool FullEdition = false;
    bool HidingToolWindows = false; // minimising: tool windows hide without unchecking
    // Shows the window maximised or at its placed position.
    void ShowAsPlaced();

    // ---- view ----
    static constexpr int32_t MaxCoordinate = 2147470000;
    int32_t ViewRight = 0, ViewBottom = 0;
    QImage OffscreenBitmap;
    bool FullRedraw = true;
    bool KeepFullRedraw = true;
    QRect DirtyRect;
    int ScrollDirection = 0;
    int ScrollStep = 10;
    bool KeepScrolling = false;
    bool InScrollTick = false;
    TPointI NavPoint{0, 0};
    QPoint JoystickVector;
    TChartElement *UnderCursor = nullptr;
    int FullRedrawCount = 0; // paints that rebuilt the image (tests)

    // ---- pages ----
    TPaperList Papers;
    TPageSetup PageSetup{Papers};
    // The page setup and chart preferences new charts start from ([Page] and [Prefs] of the
    // settings file).
    TPageSetup PageDefaults{Papers};
    TChartFileSettings DefaultChartPrefs;
    // Gives the chart in the window the default page setup and preferences.
    void ApplyPageDefaults();

    // ---- forms and controls ----
    TDrawingArea *DrawingAreaWidget = nullptr;
    // Mouse and keys of the drawing area: the edit tools and their state.
    std::unique_ptr<TEditRouter> Router;
    // The Format menu's items, dialogs and remembered format.
    std::unique_ptr<TFormatMenu> FormatMenu;
    // The drawing area's pop-up menu; the full edition opens it on a right click.
    TDrawingAreaPopup *DrawingAreaPopup = nullptr;
    TNavControl *NavControl = nullptr;
    // The magnifier over the drawing area and the colour palette (AccessoryWindows.cpp).
    TMagnifierForm *MagnifierForm = nullptr;
    TPalette *Palette = nullptr;
    QAction *MagBtn = nullptr, *PaletteBtn = nullptr;
    // Shows the strips and caption of a visible palette from the selection, the in-place
    // editor or the defaults.
    void RefreshPalette();
    // Repaints a visible magnifier that is not being dragged.
    void RefreshMagnifier();
    // A colour picked on the palette: the in-place editor, the selection (one undo step) or
    // the defaults take it.
    void ApplyPalettePick(const TPalettePick &pick);
    TRulerForm *RulerForm = nullptr;
    QAction *RulerBtn = nullptr; // not on the bar
    TTextOverForm *TextOverForm = nullptr;
    TPageSetupForm *PageSetupForm = nullptr;
    // Undo history of the chart; declared after the editor base so it goes first.
    TUndoHistory History{*this};
    THistoryForm *HistoryForm = nullptr;
    TFindTextForm *FindTextForm = nullptr;
    // Find text: where the next search starts in the element list, and the text last searched.
    size_t FindPosition = 0;
    QString LastSearchText;
    // Searches from FindPosition on and centres the view on the first element holding the text;
    // answers whether one was found (message 5 tells when none was).
    bool FindTextFromHere();
    std::unique_ptr<QPrinter> Printer;
    TPrintMemory PrintMemory;
    TPdfMemory PdfMemory;
    TExportMemory ExportMemory;
    TOrrimberEdit *InPlaceEditor = nullptr;
    std::unique_ptr<TDialogHelpMessageSink> MessageSink;
    QToolBar *ToolBar = nullptr;
    QLabel *CoordPanel = nullptr, *ZoomPanel = nullptr, *SelectedPanel = nullptr, *CaptionPanel = nullptr;
    QWidget *ProgressPanel = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *AbortBtn = nullptr;
    QTimer *ScrollTimer = nullptr;

    QMenu *File1 = nullptr, *Edit1 = nullptr, *Format1 = nullptr, *Align1 = nullptr, *Tools1 = nullptr,
          *View1 = nullptr, *Options1 = nullptr, *Help1 = nullptr, *Import1 = nullptr, *Export1 = nullptr;
    QAction *New1, *Open1, *Save1, *Saveas1, *N2, *Import1Act, *Previousimport1, *Export1Act, *N3,
        *Pagesetup1, *Printsetup1, *Print1, *N5, *Databases1, *Preparetosend1, *FileBreak, *ExitBreak, *Exit1;
    QAction *Metafile1 = nullptr, *Bitmap1 = nullptr;
    QAction *Undo1, *Redo1, *Undohistory1, *Cut1, *Copy1, *Paste1, *Delete1, *Selectall1, *Findtext1;
    QAction *Pointer1, *Line1, *Ellipse1, *Roundrectangle1, *Rectangle1, *Text1, *Rightline1, *Selectpages1, *Arc1;
    QAction *Zoomin1, *Zoomout1, *Normal1, *Wholechart1, *Nav1, *Magnifier1, *Colourpalette1, *Ruler1, *Buttonbar1,
        *Coordinates1, *Displaypagebreaks1;
    QAction *Snaptogrid1, *Enlarge1, *Smallicons1, *Largeicons1, *Customizebuttonbar1, *Prefs1;
    QAction *Helpcontents1, *Searchforhelpon1, *Usinghelp1, *Gettingstarted1, *Videotutorials1, *SupportForum1,
        *Website1, *Otherproducts1, *Checkforupdates1, *About1;
    QAction *OpenBtn, *PrintBtn, *FindBtn, *ZoomInBtn, *ZoomOutBtn, *NormalBtn, *WholeBtn, *NavBtn,
        *PageBrkBtn, *PageSelBtn, *CoordBtn, *CloseBtn, *EnlargeBtn, *SaveBtn, *GridBtn;
    QAction *Updatetext1 = nullptr;
    QAction *Databaselink1 = nullptr;
    QActionGroup *ToolGroup = nullptr;
    std::vector<QAction *> RecentFileItems;

    // Qt disables hidden actions; hidden commands keep their own enabled state so that their
    // shortcuts still work once enabled.
    static void SetCommandEnabled(QAction *action, bool enabled);
    static bool CommandEnabled(const QAction *action);

    // ---- chart generation ----
    QAction *Descendanttree1 = nullptr, *Ancestraltree1 = nullptr, *Wheelchart1 = nullptr;
    QAction *ImpDescBtn = nullptr, *ImpAncBtn = nullptr, *ImpWheelBtn = nullptr, *PrevImpBtn = nullptr;
    TRootSelForm *RootSelForm = nullptr; // made on first use
    TQueryWithOption *QueryWithOption = nullptr;
    // The previous import: its source (a name in double quotes; empty: none) and chart kind,
    // and whether it came from a linked database.
    QString PrevImportText;
    int PrevImportKind = ckDescendant;
    bool LinkedImport = false;
    TGenerationOutcome LastGeneration; // what the last run answered (tests)
    // Remembers the previous import; an empty text forgets it.
    void SetPrevImport(const QString &text, int kind);
    // Asks for the root and the options (unless the run is not interactive and a root is
    // given) and generates the chart of `kind` from the active database. False when nothing
    // was generated.
    bool ExtractTree(int kind, int64_t code, bool interactive = true);
    // The import commands: a linked database or a GEDCOM file, then the root selection.
    void ImportTree(int kind);
    void Descendanttree1Click() { ImportTree(ckDescendant); }
    void Ancestraltree1Click() { ImportTree(ckAncestral); }
    void Wheelchart1Click() { ImportTree(ckWheel); }
    void Previousimport1Click();
    // The import profiles in the settings folder, by name.
    QStringList ImportProfileNames() const;
    // Loads a profile into the current import options; it becomes the loaded profile.
    void ChooseImportProfile(const QString &name);
    // What a generation run asks of the window.
    TGridAnswer AskGridSpacing(int lineHeight) override;
    void ChartTooBig() override;
    TProgress *Progress() override;
    void SwitchSnapOff() override;

    // ---- operations used by other parts ----
    void UpdateCommandStates() override;
    void MarkModified() override;
    void ShowChartFileName();
    // Answers false when the question was cancelled and the chart stays.
    bool ClearChartAsk(bool askFirst);
    // Asks whether to save a modified chart before it is discarded; answers whether the caller
    // may go on.
    bool PromptToSave();
    void CheckAddFileName(const QString &path);
    void DeleteFileName(const QString &path);
    void RefreshFileMenu();
    QString EnhanceFileName(const QString &path) const;
    // Opens a chart file as Open does after its dialog; answers OpenChartFile's code.
    int OpenChart(const QString &path, bool addToRecent = true);
    bool SaveChart(const QString &path);
    // Save and Save as; each answers whether the chart was written.
    bool SaveCurrentChart();
    bool SaveChartAs();
    void HandleCommandLine(const QStringList &args);
    // Dropped files: the first chart file among them is opened; others are ignored.
    void OpenDroppedFiles(const QStringList &paths);
    // Runs the first-paint start-up now if it has not run (tests call it directly).
    void RunStartup();

    // Busy state.
    void BeginBusy(int64_t maximum, const QString &caption, bool abortable) override;
    bool StepBusy() override;
    void SetBusyMaximum(int64_t maximum) override;
    void EndBusy() override;
    bool IsAborted() const { return AbortRequested; }
    void RequestAbort();
    int64_t BusyPosition = 0, BusyMaximum = 0;

    // Window services for the elements.
    QRect DrawingArea() const override;
    int UsableClientBottom() const override;
    void InvalidateWindowRect(const QRect &rect) override;
    QPaintDevice *WindowSurface() override;
    void CentreOnElement(bool selectedOnly) override;
    void ForgetElement(TChartElement *element) override;
    void TextEditClosed(bool cancelled) override;
    void TakeUndoSnapshot(const QString &action) override;
    void TakeUndoSnapshotOf(const QString &action, const QString &detail) override;
    // Runs an undo, redo or jump through the history and marks the chart modified when the live
    // state changed.
    void WalkHistory(const std::function<void()> &step);
    void ClearChart() override;
    // Refreshes the linked texts of a chart just opened and says which databases it could not read.
    bool AutoUpdateLinkedTexts() override;
    // The source of linked texts, made on first use.
    TLinkExpander &LinkedTexts();

    // ---- view ----
    void InvalidateDrawingArea();
    void MyInvalidateRect(const QRect &rect, bool now);
    void ClampViewOrigin();
    // Printing or exporting draws through the shared drawing state now: the view leaves its
    // clip and transform alone.
    bool OutputRunning() const;
    bool ChangeWindowOrigin(int32_t delta, int32_t &origin, int extent);
    void CentreView(TPointI point);
    void DisplayZoomInStatusBar();
    // Status-bar panels: the text, the panel widened to it, and the bar's panels fitted again.
    void SetPanelText(QLabel *panel, const QString &text);
    QString PanelText(const QLabel *panel) const;
    // Shows the panels that fit the bar's width whole, from the most needed on.
    void FitStatusPanels();
    static constexpr int ProgressPanelWidth = 200;
    void UpdateStatusCoords(int x, int y);
    void FormPaint(const QRect &clip);
    void FormMouseWheel(int delta);
    void DrawingAreaMouseMove(const QPoint &pos);
    void DrawingAreaMiddleClick(const QPoint &pos);
    void FormResize();
    // Arrow keys and Page Up/Down on the drawing area scroll the view; answers whether the key
    // was one of them.
    bool DrawingAreaKey(int key, Qt::KeyboardModifiers modifiers);
    // Moves the view origin by chart units, kept to the chart's limits; answers whether it moved.
    bool ScrollViewBy(int64_t dx, int64_t dy);
    // The drawing area shows the current tool's cursor.
    void ToolCursor();
    // The box around every element, or false for an empty chart.
    bool ChartExtent(TRectI &extent) const;
    // Moves the view, when it shows nothing of the chart's extent, so that its centre is on
    // the extent's nearest point: zooming and scrolling never lose the chart.
    void KeepChartInView();
    TViewOverlay CurrentOverlay() const;
    bool GridShown() const;
    bool PageBreaksShown() const;
    // Shows or hides the page breaks; the select-pages button goes with them.
    void SetPageBreaks(bool shown);
    // Message 0's "Page select": page breaks on and the select-pages tool chosen.
    void SelectPagesTool();
    // The zoom box: apply it; `withSender` centres on NavPoint.
    void ApplyZoom(bool withSender);
    QString PreviousZoomText = QStringLiteral("100");
    void FinishEditingText();
    void ShowTextOver(TChartText *text, const QPoint &globalPos);
    void HideTextOver();
    bool ZoomInEnabled() const;
    bool ZoomOutEnabled() const;

    // ---- the keyboard hook ----
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool DropLastUndoStep() override { return History.Undo(false); }
    // While busy: whether user input to `watched` is held back. The main window and its tool
    // windows take only the abort button and Escape; other windows answer.
    bool RefusedWhileBusy(QObject *watched, QEvent *event);
    bool IsOwnWindow(const QWidget *window) const;

public Q_SLOTS:
    void New1Click();
    void Open1Click();
    void Save1Click();
    void Saveas1Click();
    void FileNamesClick();
    void Pagesetup1Click();
    void Print1Click();
    // Reads a GEDCOM file into the temporary database, as "-d", "-a" and "-w" ask.
    bool ImportGedcom(const QString &file, int kind, int root, bool readerFlag);
    // What the print commands need from this window.
    TPrintCommandContext PrintContext();
    void Printsetup1Click();
    // "PDF file...": exports the selected pages.
    void PDFfile1Click();
    void Metafile1Click();
    void Bitmap1Click();
    void Undo1Click();
    void Redo1Click();
    void Undohistory1Click();
    void Findtext1Click();
    // Refreshes the chart's linked texts from their databases (the update-text dialog).
    void Updatetext1Click();
    // The chart's linked databases, with a replacement for a database that moved.
    void Databases1Click();
    // Copies the chart's picture files (and a copy of the chart) into a folder to send.
    void Preparetosend1Click();
    // Attaches or edits the database link of the one selected text (the database-link dialog).
    void Databaselink1Click();
    TChartText *SelectedLinkText() const;
    void FindTextDialogFind();
    void Exit1Click();
    void Pointer1Click();
    void Zoomin1Click();
    void Zoomout1Click();
    void Normal1Click();
    // Zooms and scrolls so that the whole chart fills the view.
    void Wholechart1Click();
    void ZoomUpdBtnClick();
    void Nav1Click();
    void Magnifier1Click();
    void Colourpalette1Click();
    void Ruler1Click();
    void Buttonbar1Click();
    void Coordinates1Click();
    void Displaypagebreaks1Click();
    void EnlargeBtnClick();
    void GridBtnClick();
    void Smallicons1Click();
    void Largeicons1Click();
    void Prefs1Click();
    void Helpcontents1Click();
    void Website1Click();
    void SupportForum1Click();
    void Videotutorials1Click();
    void Checkforupdates1Click();
    void About1Click();
    void AbortBtnClick();
    void ScrollTimerTimer();
    void MenuOpened();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateAccessories();
    // Makes the ruler over the drawing area, hidden (AccessoryWindows.cpp).
    void CreateRuler();
    void PlaceAccessories();
    void KeepAccessorySettings();
    void KeepMagnifierInArea();
    void SetAccessoriesEnabled(bool enabled);
    // The edition's commands and bar (Edition.cpp).
    void ApplyEdition();
    void ApplyViewerConfiguration();
    void ApplyFullEdition();
    void AddEditButtons();
    void UpdateEditionCommandStates();
    void PlaceWindow();
    void ReadSettings();
    void ApplySettings();
    void WriteSettingsOnClose();
    // The bar's buttons in the order and visibility the settings give; names not on the bar
    // are ignored, and buttons the settings do not name keep their designed place after them.
    void ApplyToolBarButtons(const std::vector<TToolBarButton> &buttons);
    std::vector<TToolBarButton> ToolBarButtons() const;
    QString SettingsReadPath;
    QAction *AddItem(QMenu *menu, const QString &name, const QString &caption, void (TMainForm::*slot)() = nullptr,
                     const QKeySequence &key = QKeySequence());
    void HideCommand(QAction *action, bool disable);
    void GiveOwnShortcut(QAction *action);
    void OpenLink(const QString &url);
    QString HelpFile() const;
    // Moves a shown chart view control back into the work area.
    void KeepNavOnScreen();
    void ToolOfTag(int tag);
    bool FormCloseQuery();

    std::unique_ptr<TSettingsFile> SettingsStore;
    std::vector<QShortcut *> OwnShortcuts;
    QList<QWidget *> HiddenOnMinimise;
    TChartText *TextOverShown = nullptr;
    bool HadStartupCommandLine = false;
    std::unique_ptr<TScopedEditor> EditorScope;
    THelpMessageSink *PreviousSink = nullptr;
    std::unique_ptr<TLinkExpander> LinkExpander;
    std::unique_ptr<TProgress> RunProgress;
};
