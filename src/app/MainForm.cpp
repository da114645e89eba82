/*
 * The program's main window: it works out its folders, builds the menus, button bar and status
 * bar, places itself from the saved settings and applies them once it has shown. The constructor
 * reads the settings before the window shows; showEvent then queues RunStartup, which runs once to
 * apply the settings, the page defaults and the command line. Commands end by calling
 * UpdateCommandStates, which does nothing while Busy or Closing. Long work runs between BeginBusy
 * and EndBusy, with StepBusy giving the abort button and Escape a chance while the
 * application-wide event filter holds back other input to the window's own windows. closeEvent
 * refuses while busy, asks to save, and writes the settings back.
 */
#include "app/MainForm.h"

#include "accessories/forms/MagnifierForm.h"
#include "accessories/forms/PaletteForm.h"
#include "app/Edition.h"
#include "app/forms/HistoryForm.h"
#include "data/FamilyDatabase.h"
#include "gedcom/GedcomFileImport.h"
#include "gedcom/forms/GEDImportForms.h"
#include <QPrinter>

#include "app/BarIcons.h"
#include "app/DrawingArea.h"
#include "app/EditCommandWiring.h"
#include "app/DrawingAreaPopup.h"
#include "app/EditRouter.h"
#include "app/FormatMenu.h"
#include "app/NavControl.h"
#include "app/TextOverForm.h"
#include "accessories/RulerTicks.h"
#include "accessories/forms/RulerForm.h"
#include "chart/ChartElement.h"
#include "chart/ChartFileIO.h"
#include "chart/EditorProgress.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "chart/forms/OrrimberEdit.h"
#include "generate/LinkExpander.h"
#include "generate/UpdateText.h"
#include "generate/DataFormat.h"
#include "generate/forms/LinksForm.h"
#include "generate/forms/TreeLinkForm.h"
#include "generate/forms/UpdateTextForm.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "messages/forms/ErrorHelpForm.h"
#include "output/forms/PageSetupForm.h"
#include "output/PageDefaults.h"
#include "platform/IniFile.h"
#include "platform/ProductInfo.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

// ---------------------------------------------------------------------------------------------
// Folders

static QString WithSlash(QString path)
{
    // Appends a slash only when there is none, so "a/b" and "a/b/" both give "a/b/" and names can
    // be joined on directly.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Returns base/name/ once that folder exists, or the fallback unchanged when base is empty or the
// folder cannot be made; only the success path is given a trailing slash here.
static QString MakeFolder(const QString &base, const QString &name, const QString &fallback)
{
    if (base.isEmpty())
        return fallback;
    const QString path = WithSlash(base) + name;
    // mkpath also succeeds when the folder is already there, so an existing folder is used as it
    // is.
    if (!QDir().mkpath(path))
        return fallback;
    return WithSlash(path);
}

// Every folder the window uses is derived here from the program folder and the platform's standard
// locations. The program folder stands in for the data and documents folders when those cannot be
// made, and the data folder stands in for the config folder.
TAppFolders EstablishFolders(const QString &programFolder)
{
    TAppFolders f;
    f.ProgramFolder = WithSlash(programFolder);
    f.HelpFolder = f.ProgramFolder + QStringLiteral("Help/");
    // The user data folder also serves as the config folder's fallback below, so the settings file
    // can end up in the program folder when neither standard location works.
    f.UserDataFolder = MakeFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                  QStringLiteral("Orrimber Viewer"), f.ProgramFolder);
    f.DocumentsFolder = MakeFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                   QStringLiteral("Orrimber"), f.ProgramFolder);
    const QString configBase = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString configFolder = MakeFolder(configBase, QStringLiteral("Orrimber Viewer"), f.UserDataFolder);
    f.SettingsFile = configFolder + QStringLiteral("OrrimberViewer.ini");
    // The temporary database is private: under the user's own data folder, or in the
    // per-user runtime folder when there is none; never in a folder other users can write.
    QString tempBase = f.UserDataFolder;
    // MakeFolder returns its fallback unchanged, so equality here means the data folder could not
    // be made and the program folder was used in its place.
    if (tempBase == f.ProgramFolder)
        tempBase = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The runtime location can be empty on some platforms; then the temporary folder goes back
    // under the user data folder after all.
    if (tempBase.isEmpty())
        tempBase = f.UserDataFolder;
    f.TempFolder = WithSlash(tempBase) + QStringLiteral("Orrimber_Temp/");
    QDir().mkpath(f.TempFolder);
    // Gives the owner read, write and enter rights and nobody else any; this comes after mkpath so
    // that it applies to the folder just made.
    QFile::setPermissions(f.TempFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    f.GrammarFile = f.ProgramFolder + QStringLiteral("GED55.GMR");
    f.GedcomErrorFile = f.DocumentsFolder + QStringLiteral("GedErr.txt");
    return f;
}

// A process-wide hook that starts empty; when something assigns it, HandleCommandLine sends a
// command-line GEDCOM import to it instead of the window's own ImportGedcom.
TGedcomImportFunction &GedcomImportEntry()
{
    static TGedcomImportFunction entry;
    return entry;
}

// ---------------------------------------------------------------------------------------------
// Creation

TMainForm::TMainForm(const QStringList &arguments, const QString &settingsFile) : Arguments(arguments)
{
    setObjectName(QStringLiteral("MainForm"));
    // The message sink goes in before anything else can show a message; the sink it replaces is
    // kept in PreviousSink so the destructor can put it back.
    EditorScope = std::make_unique<TScopedEditor>(*this);
    MessageSink = std::make_unique<TDialogHelpMessageSink>(this);
    PreviousSink = SetHelpMessageSink(MessageSink.get());

    // A settings file named by the caller overrides only the settings path; every other folder
    // still comes from the program's location.
    Folders = EstablishFolders(QCoreApplication::applicationDirPath());
    if (!settingsFile.isEmpty())
        Folders.SettingsFile = settingsFile;

    // Order matters: the router takes the window, the popup and the edit wiring come after the
    // menus, and CreateToolBar gives the menu items (Open1, Ruler1 and others) their icons, so
    // those items must already exist.
    DrawingAreaWidget = new TDrawingArea(this);
    Router = std::make_unique<TEditRouter>(*this);
    setCentralWidget(DrawingAreaWidget);
    CreateMenus();
    DrawingAreaPopup = new TDrawingAreaPopup(*this);
    WireEditCommands(*this);
    CreateToolBar();
    CreateStatusBar();

    // While running, the timer fires ScrollTimerTimer every 100 ms.
    ScrollTimer = new QTimer(this);
    ScrollTimer->setInterval(100);
    connect(ScrollTimer, &QTimer::timeout, this, &TMainForm::ScrollTimerTimer);

    // The in-place editor is a child of the drawing area, hidden until a text is edited; commands
    // check IsEditing before acting on the chart.
    InPlaceEditor = new TOrrimberEdit(DrawingAreaWidget);
    InPlaceEditor->hide();

    // Tool windows and dialogs, made once.
    NavControl = new TNavControl(this);
    TextOverForm = new TTextOverForm(this);
    CreateRuler();
    PageSetupForm = new TPageSetupForm(PageSetup, this);
    HistoryForm = new THistoryForm(this);
    // Keeps the Undo and Redo captions in step with the history; it needs Undo1 and Redo1, so it
    // is set only after CreateMenus.
    History.LabelsChanged = [this] {
        Undo1->setText(History.UndoCaption());
        Redo1->setText(History.RedoCaption());
    };

    setAcceptDrops(true);
    // An application-wide filter lets eventFilter see input meant for any widget, which the busy
    // state, a pending paste and a running drag all depend on.
    qApp->installEventFilter(this);

    // Settings are read now so that the window can be placed before it shows; they are
    // applied to the controls when start-up completes.
    QString readPath = Folders.SettingsFile;
    // Without a settings file of its own, a shared copy found among the config locations is read
    // instead; writes still go to Folders.SettingsFile, since the store below is made for that
    // path.
    if (!QFileInfo::exists(readPath)) {
        const QString shared = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                                      QStringLiteral("Orrimber Viewer/OrrimberViewer.ini"));
        if (!shared.isEmpty())
            readPath = shared;
    }
    // Defaults that depend on the folders (the documents folder) fill whatever the file does not
    // give.
    TSettingsDefaults defaults{Folders.DocumentsFolder};
    TSettingsFile reader(readPath);
    Settings = reader.Read(defaults);
    SettingsReadPath = readPath;
    // A missing or unreadable file leaves the default import options.
    ReadImportOptionsFile(readPath, ImportOptions);
    // Import profiles live next to the settings file that will be written, not next to a shared
    // file that may have been read.
    ImportProfiles.Folder = ProfileFolder(Folders.SettingsFile);
    ImportProfiles.RestoreLoadedName(Settings.ImpSetup);
    for (const TUserPaper &paper : Settings.UserPapers)
        Papers.AddUserPaper(paper.Name, paper.Width, paper.Height);
    // RunStartup warns through SettingsStore->ReadFailed, so the reader replaces the fresh store
    // only when it failed on the very file that will be written.
    SettingsStore = std::make_unique<TSettingsFile>(Folders.SettingsFile);
    if (readPath == Folders.SettingsFile && reader.ReadFailed()) {
        // Keep the unreadable file for the first write.
        SettingsStore = std::make_unique<TSettingsFile>(std::move(reader));
    }
    // The edition comes from the saved setting together with a switch taken out of the
    // command-line arguments.
    FullEdition = FullEditionChosen(Settings.Edition, TakeFullEditionSwitch(Arguments));
    ApplyEdition();
    CreateAccessories();
    // Placed before the window first shows; PlaceWindow reads the saved geometry, which is why the
    // settings had to be read above.
    PlaceWindow();
    ClampViewOrigin();
    DisplayZoomInStatusBar();
}

TMainForm::~TMainForm()
{
    // The filter comes off first, so events raised while the window is torn down never reach it
    // half-destroyed.
    qApp->removeEventFilter(this);
    ScrollTimer->stop();
    // A drag still running lets go of its elements before they are freed.
    Router->CancelGesture();
    if (InPlaceEditor && InPlaceEditor->IsEditing())
        InPlaceEditor->FinishEditingText(true);
    DeselectAll();
    TChartEditor::ClearChart();
    // Restores whatever sink was in place before this window installed its own.
    SetHelpMessageSink(PreviousSink);
}

// Makes an action owned by the window and named so that it can be found by name. A null slot
// leaves it unconnected, an empty key gives it no shortcut, and a null menu leaves it out of any
// menu.
QAction *TMainForm::AddItem(QMenu *menu, const QString &name, const QString &caption,
                            void (TMainForm::*slot)(), const QKeySequence &key)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    if (menu)
        menu->addAction(a);
    return a;
}

// Separators get object names too, so code that walks a menu's actions can find them.
static QAction *Separator(QMenu *menu, const QString &name)
{
    QAction *a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

void TMainForm::CreateMenus()
{
    QMenuBar *bar = menuBar();
    File1 = bar->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    New1 = AddItem(File1, QStringLiteral("New1"), QStringLiteral("&New"), &TMainForm::New1Click);
    Open1 = AddItem(File1, QStringLiteral("Open1"), QStringLiteral("&Open..."), &TMainForm::Open1Click);
    Save1 = AddItem(File1, QStringLiteral("Save1"), QStringLiteral("&Save"), &TMainForm::Save1Click, QKeySequence(Qt::Key_F2));
    Saveas1 = AddItem(File1, QStringLiteral("Saveas1"), QStringLiteral("Save &as..."), &TMainForm::Saveas1Click);
    N2 = Separator(File1, QStringLiteral("N2"));
    Import1 = new QMenu(QStringLiteral("&Import"), this);
    Import1->setObjectName(QStringLiteral("Import1"));
    // The submenu's own action carries the same name as the menu; UpdateCommandStates enables or
    // disables it to switch the whole Import submenu.
    Import1Act = File1->addMenu(Import1);
    Import1Act->setObjectName(QStringLiteral("Import1"));
    Descendanttree1 = AddItem(Import1, QStringLiteral("Descendanttree1"), QStringLiteral("&Descendant tree..."),
                              &TMainForm::Descendanttree1Click);
    Ancestraltree1 = AddItem(Import1, QStringLiteral("Ancestraltree1"), QStringLiteral("&Ancestral tree..."),
                             &TMainForm::Ancestraltree1Click);
    Wheelchart1 = AddItem(Import1, QStringLiteral("Wheelchart1"), QStringLiteral("&Wheel chart..."), &TMainForm::Wheelchart1Click);
    // Stays disabled with its empty-state caption until SetPrevImport gives it a previous import.
    Previousimport1 = AddItem(File1, QStringLiteral("Previousimport1"), MiscText[143], &TMainForm::Previousimport1Click);
    Previousimport1->setEnabled(false);
    Export1 = new QMenu(QStringLiteral("&Export"), this);
    Export1->setObjectName(QStringLiteral("Export1"));
    Export1Act = File1->addMenu(Export1);
    Export1Act->setObjectName(QStringLiteral("Export1"));
    AddItem(Export1, QStringLiteral("PDF1"), QStringLiteral("PDF file..."), &TMainForm::PDFfile1Click);
    Metafile1 = AddItem(Export1, QStringLiteral("Metafile1"), QStringLiteral("&Metafile..."), &TMainForm::Metafile1Click);
    Bitmap1 = AddItem(Export1, QStringLiteral("Bitmap1"), QStringLiteral("&Bitmap..."), &TMainForm::Bitmap1Click);
    N3 = Separator(File1, QStringLiteral("N3"));
    Pagesetup1 = AddItem(File1, QStringLiteral("Pagesetup1"), QStringLiteral("Page set&up..."), &TMainForm::Pagesetup1Click);
    Printsetup1 = AddItem(File1, QStringLiteral("Printsetup1"), QStringLiteral("P&rint setup..."), &TMainForm::Printsetup1Click);
    Print1 = AddItem(File1, QStringLiteral("Print1"), QStringLiteral("&Print..."), &TMainForm::Print1Click, QKeySequence(Qt::CTRL | Qt::Key_P));
    N5 = Separator(File1, QStringLiteral("N5"));
    Databases1 = AddItem(File1, QStringLiteral("Databases1"), QStringLiteral("&Databases..."), &TMainForm::Databases1Click);
    Preparetosend1 = AddItem(File1, QStringLiteral("Preparetosend1"), QStringLiteral("Prepare &to send..."),
                             &TMainForm::Preparetosend1Click);
    // Recent files are inserted before ExitBreak by RefreshFileMenu, so they sit between these two
    // separators; FileBreak shows only when there are any.
    FileBreak = Separator(File1, QStringLiteral("FileBreak"));
    ExitBreak = Separator(File1, QStringLiteral("ExitBreak"));
    Exit1 = AddItem(File1, QStringLiteral("Exit1"), QStringLiteral("E&xit"), &TMainForm::Exit1Click);

    Edit1 = bar->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Undo1 = AddItem(Edit1, QStringLiteral("Undo1"), QStringLiteral("&Undo"), &TMainForm::Undo1Click, QKeySequence(Qt::ALT | Qt::Key_Backspace));
    Redo1 = AddItem(Edit1, QStringLiteral("Redo1"), QStringLiteral("&Redo"), &TMainForm::Redo1Click);
    Undohistory1 = AddItem(Edit1, QStringLiteral("Undohistory1"), QStringLiteral("Undo &history..."), &TMainForm::Undohistory1Click);
    Separator(Edit1, QStringLiteral("N10"));
    // These edit items get keys but no slot here; nothing in this file connects them.
    Cut1 = AddItem(Edit1, QStringLiteral("Cut1"), QStringLiteral("Cu&t"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 = AddItem(Edit1, QStringLiteral("Copy1"), QStringLiteral("&Copy"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = AddItem(Edit1, QStringLiteral("Paste1"), QStringLiteral("&Paste"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_V));
    Delete1 = AddItem(Edit1, QStringLiteral("Delete1"), QStringLiteral("&Delete"), nullptr, QKeySequence(Qt::Key_Delete));
    Selectall1 = AddItem(Edit1, QStringLiteral("Selectall1"), QStringLiteral("Select &all"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_A));
    Separator(Edit1, QStringLiteral("N11"));
    Findtext1 = AddItem(Edit1, QStringLiteral("Findtext1"), QStringLiteral("&Find text..."), &TMainForm::Findtext1Click);
    Updatetext1 = AddItem(Edit1, QStringLiteral("Updatetext1"), QStringLiteral("&Update text..."), &TMainForm::Updatetext1Click);
    Databaselink1 = AddItem(Edit1, QStringLiteral("Databaselink1"), QStringLiteral("Data&base link..."), &TMainForm::Databaselink1Click);

    Format1 = bar->addMenu(QStringLiteral("Fo&rmat"));
    Format1->setObjectName(QStringLiteral("Format1"));
    FormatMenu = std::make_unique<TFormatMenu>(*this);
    FormatMenu->CreateItems(Format1);

    Align1 = bar->addMenu(QStringLiteral("&Align"));
    Align1->setObjectName(QStringLiteral("Align1"));
    AddCommandItems(Align1, {"Bringtofront1", "Sendtoback1", "Bringforward1", "Sendbackward1", "-", "Left2",
                             "Centre2", "Right2", "-", "Top1", "Middle1", "Bottom1", "-", "Spacehorizontal1",
                             "Spacevertical1", "Centrearcs1", "-", "Group1", "Ungroup1", "Unjoin1"});

    Tools1 = bar->addMenu(QStringLiteral("&Tools"));
    Tools1->setObjectName(QStringLiteral("Tools1"));
    ToolGroup = new QActionGroup(this);
    // The index of each row is its tool tag, stored as the action's data; ToolOfTag checks the
    // action whose data matches CurrentTool, and tag 7 (Select pages) is shared with PageSelBtn.
    struct TToolItem { QAction **item; const char *name; const char *caption; };
    const TToolItem tools[] = {
        {&Pointer1, "Pointer1", "&Pointer"},       {&Line1, "Line1", "&Line"},
        {&Ellipse1, "Ellipse1", "&Ellipse"},       {&Roundrectangle1, "Roundrectangle1", "R&ound rectangle"},
        {&Rectangle1, "Rectangle1", "&Rectangle"}, {&Text1, "Text1", "&Text"},
        {&Rightline1, "Rightline1", "Rig&ht-angled line"}, {&Selectpages1, "Selectpages1", "&Select pages"},
        {&Arc1, "Arc1", "&Curved line"}};
    // The bound 9 is the number of rows in the table above.
    for (int tag = 0; tag < 9; ++tag) {
        QAction *a = AddItem(Tools1, QString::fromLatin1(tools[tag].name), QString::fromLatin1(tools[tag].caption),
                             nullptr, tag == 0 ? QKeySequence(Qt::Key_F10) : QKeySequence());
        a->setCheckable(true);
        a->setData(tag);
        ToolGroup->addAction(a);
        // Every tool item goes to the same slot, which reads the tag from the sender's data.
        connect(a, &QAction::triggered, this, &TMainForm::Pointer1Click);
        *tools[tag].item = a;
    }
    // The pointer starts checked; ToolOfTag keeps the group's checks in step from then on.
    Pointer1->setChecked(true);

    View1 = bar->addMenu(QStringLiteral("&View"));
    View1->setObjectName(QStringLiteral("View1"));
    Zoomin1 = AddItem(View1, QStringLiteral("Zoomin1"), QStringLiteral("Zoom &in"), &TMainForm::Zoomin1Click, QKeySequence(Qt::CTRL | Qt::Key_I));
    Zoomout1 = AddItem(View1, QStringLiteral("Zoomout1"), QStringLiteral("Zoom &out"), &TMainForm::Zoomout1Click, QKeySequence(Qt::CTRL | Qt::Key_O));
    Normal1 = AddItem(View1, QStringLiteral("Normal1"), QStringLiteral("&Normal view"), &TMainForm::Normal1Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    Wholechart1 = AddItem(View1, QStringLiteral("Wholechart1"), QStringLiteral("&Whole chart"), &TMainForm::Wholechart1Click);
    Separator(View1, QStringLiteral("N20"));
    Nav1 = AddItem(View1, QStringLiteral("Nav1"), QStringLiteral("&Chart view control"), &TMainForm::Nav1Click);
    Magnifier1 = AddItem(View1, QStringLiteral("Magnifier1"), QStringLiteral("&Magnifier"), &TMainForm::Magnifier1Click);
    Colourpalette1 = AddItem(View1, QStringLiteral("Colourpalette1"), QStringLiteral("Colour &palette"), &TMainForm::Colourpalette1Click);
    Ruler1 = AddItem(View1, QStringLiteral("Ruler1"), QStringLiteral("&Ruler"), &TMainForm::Ruler1Click);
    Separator(View1, QStringLiteral("N21"));
    Buttonbar1 = AddItem(View1, QStringLiteral("Buttonbar1"), QStringLiteral("&Button bar"), &TMainForm::Buttonbar1Click);
    Coordinates1 = AddItem(View1, QStringLiteral("Coordinates1"), QStringLiteral("&Status bar"), &TMainForm::Coordinates1Click);
    Displaypagebreaks1 = AddItem(View1, QStringLiteral("Displaypagebreaks1"), QStringLiteral("&Display page breaks"), &TMainForm::Displaypagebreaks1Click);
    // The view toggles are checkable so their ticks can mirror the state of their windows and
    // buttons.
    for (QAction *a : {Nav1, Magnifier1, Colourpalette1, Ruler1, Buttonbar1, Coordinates1, Displaypagebreaks1})
        a->setCheckable(true);
    // These starting ticks are only until ApplySettings sets them from the saved settings.
    Buttonbar1->setChecked(true);
    Coordinates1->setChecked(true);

    Options1 = bar->addMenu(QStringLiteral("&Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    // Snaptogrid1 shares GridBtnClick with GridBtn; ToggledState tells the two senders apart.
    Snaptogrid1 = AddItem(Options1, QStringLiteral("Snaptogrid1"), QStringLiteral("&Snap to grid"), &TMainForm::GridBtnClick);
    Enlarge1 = AddItem(Options1, QStringLiteral("Enlarge1"), QStringLiteral("&Enlarge text"), &TMainForm::EnlargeBtnClick);
    Snaptogrid1->setCheckable(true);
    Enlarge1->setCheckable(true);
    Separator(Options1, QStringLiteral("N30"));
    // In an exclusive group, checking one icon size unchecks the other.
    auto *iconGroup = new QActionGroup(this);
    Smallicons1 = AddItem(Options1, QStringLiteral("Smallicons1"), QStringLiteral("S&mall icons"), &TMainForm::Smallicons1Click);
    Largeicons1 = AddItem(Options1, QStringLiteral("Largeicons1"), QStringLiteral("&Large icons"), &TMainForm::Largeicons1Click);
    for (QAction *a : {Smallicons1, Largeicons1}) {
        a->setCheckable(true);
        iconGroup->addAction(a);
    }
    Smallicons1->setChecked(true);
    Customizebuttonbar1 = AddItem(Options1, QStringLiteral("Customizebuttonbar1"), QStringLiteral("&Customise button bar..."));
    Separator(Options1, QStringLiteral("N31"));
    Prefs1 = AddItem(Options1, QStringLiteral("Prefs1"), QStringLiteral("&Preferences..."), &TMainForm::Prefs1Click);
    Prefs1->setEnabled(false); // the preferences dialog is not part of this window yet

    Help1 = bar->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Helpcontents1 = AddItem(Help1, QStringLiteral("Helpcontents1"), QStringLiteral("&Contents"), &TMainForm::Helpcontents1Click, QKeySequence(Qt::Key_F1));
    // Several help items all open the help contents.
    Searchforhelpon1 = AddItem(Help1, QStringLiteral("Searchforhelpon1"), QStringLiteral("&Search for help on..."), &TMainForm::Helpcontents1Click);
    Usinghelp1 = AddItem(Help1, QStringLiteral("Usinghelp1"), QStringLiteral("&How to use help"), &TMainForm::Helpcontents1Click);
    Gettingstarted1 = AddItem(Help1, QStringLiteral("Gettingstarted1"), QStringLiteral("&Getting started"), &TMainForm::Helpcontents1Click);
    Videotutorials1 = AddItem(Help1, QStringLiteral("Videotutorials1"), QStringLiteral("&Video tutorials"), &TMainForm::Videotutorials1Click);
    Separator(Help1, QStringLiteral("N40"));
    SupportForum1 = AddItem(Help1, QStringLiteral("SupportForum1"), QStringLiteral("Support &forum..."), &TMainForm::SupportForum1Click);
    Website1 = AddItem(Help1, QStringLiteral("Website1"), QStringLiteral("&Web site..."), &TMainForm::Website1Click);
    Otherproducts1 = AddItem(Help1, QStringLiteral("Otherproducts1"), QStringLiteral("&Other products"), &TMainForm::Helpcontents1Click);
    Checkforupdates1 = AddItem(Help1, QStringLiteral("Checkforupdates1"), QStringLiteral("Check for &updates"), &TMainForm::Checkforupdates1Click);
    Separator(Help1, QStringLiteral("N41"));
    About1 = AddItem(Help1, QStringLiteral("About1"), QStringLiteral("&About..."), &TMainForm::About1Click);

    // Opening a menu while busy asks the running operation to stop.
    for (QMenu *m : {File1, Edit1, Format1, Align1, Tools1, View1, Options1, Help1})
        connect(m, &QMenu::aboutToShow, this, &TMainForm::MenuOpened);
}

void TMainForm::CreateToolBar()
{
    ToolBar = addToolBar(QStringLiteral("Button bar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setIconSize(QSize(16, 16));
    // Pictures only, with the names in their tooltips: the whole bar fits a normal window.
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Makes an action owned by the window without putting it anywhere; only the actions added
    // further down appear on the bar, and the rest still serve as command targets and icon
    // sources.
    auto button = [this](const QString &name, const QString &text, const QString &hint, const QIcon &icon,
                         void (TMainForm::*slot)(), bool checkable = false) {
        auto *a = new QAction(icon, text, this);
        a->setObjectName(name);
        a->setToolTip(hint);
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    OpenBtn = button(QStringLiteral("OpenBtn"), QStringLiteral("Open"), QStringLiteral("Open a chart"),
                     BarIcon(QStringLiteral("document-open"), TBarGlyph::Open), &TMainForm::Open1Click);
    SaveBtn = button(QStringLiteral("SaveBtn"), QStringLiteral("Save"), QStringLiteral("Save the chart"),
                     BarIcon(QStringLiteral("document-save"), TBarGlyph::Save), &TMainForm::Save1Click);
    PrintBtn = button(QStringLiteral("PrintBtn"), QStringLiteral("Print"), QStringLiteral("Print"),
                      BarIcon(QStringLiteral("document-print"), TBarGlyph::Print), &TMainForm::Print1Click);
    FindBtn = button(QStringLiteral("FindBtn"), QStringLiteral("Find"), QStringLiteral("Find text"),
                     BarIcon(QStringLiteral("edit-find"), TBarGlyph::Find), &TMainForm::Findtext1Click);
    ZoomInBtn = button(QStringLiteral("ZoomInBtn"), QStringLiteral("Zoom in"), QStringLiteral("Zoom in"),
                       BarIcon(QStringLiteral("zoom-in"), TBarGlyph::ZoomIn), &TMainForm::Zoomin1Click);
    ZoomOutBtn = button(QStringLiteral("ZoomOutBtn"), QStringLiteral("Zoom out"), QStringLiteral("Zoom out"),
                        BarIcon(QStringLiteral("zoom-out"), TBarGlyph::ZoomOut), &TMainForm::Zoomout1Click);
    NormalBtn = button(QStringLiteral("NormalBtn"), QStringLiteral("100%"), QStringLiteral("Normal view"),
                       BarIcon(QStringLiteral("zoom-original"), TBarGlyph::Normal), &TMainForm::Normal1Click);
    WholeBtn = button(QStringLiteral("WholeBtn"), QStringLiteral("Whole chart"), QStringLiteral("Show the whole chart"),
                      BarIcon(QStringLiteral("zoom-fit-best"), TBarGlyph::WholeChart), &TMainForm::Wholechart1Click);
    NavBtn = button(QStringLiteral("NavBtn"), QStringLiteral("Chart view"), QStringLiteral("Chart view control"),
                    BarIcon(QString(), TBarGlyph::Nav), &TMainForm::Nav1Click, true);
    PageBrkBtn = button(QStringLiteral("PageBrkBtn"), QStringLiteral("Page breaks"), QStringLiteral("Display page breaks"),
                        BarIcon(QString(), TBarGlyph::PageBreaks), &TMainForm::Displaypagebreaks1Click, true);
    PageSelBtn = button(QStringLiteral("PageSelBtn"), QStringLiteral("Select pages"), QStringLiteral("Select pages"),
                        BarIcon(QString(), TBarGlyph::SelectPages), &TMainForm::Pointer1Click, true);
    // Tag 7 lets Pointer1Click treat this button as the Select pages tool.
    PageSelBtn->setData(7);
    CoordBtn = button(QStringLiteral("CoordBtn"), QStringLiteral("Status"), QStringLiteral("Status bar"),
                      BarIcon(QString(), TBarGlyph::Status), &TMainForm::Coordinates1Click, true);
    CoordBtn->setChecked(true);
    RulerBtn = button(QStringLiteral("RulerBtn"), QStringLiteral("Ruler"), QStringLiteral("Ruler"), RulerIcon(),
                      &TMainForm::Ruler1Click, true);
    // The Ruler item shows the button's icon, which RulerIcon draws.
    Ruler1->setIcon(RulerBtn->icon());
    EnlargeBtn = button(QStringLiteral("EnlargeBtn"), QStringLiteral("Enlarge"), QStringLiteral("Enlarge text"),
                        BarIcon(QString(), TBarGlyph::Enlarge), &TMainForm::EnlargeBtnClick, true);
    // Not on the viewer's bar; it shows the snap-to-grid state beside its menu item.
    GridBtn = button(QStringLiteral("GridBtn"), QStringLiteral("Snap to grid"),
                     QStringLiteral("Snap to grid"), QIcon(), &TMainForm::GridBtnClick, true);
    CloseBtn = button(QStringLiteral("CloseBtn"), QStringLiteral("Exit"), QStringLiteral("Exit"),
                      BarIcon(QStringLiteral("application-exit"), TBarGlyph::Exit), &TMainForm::Exit1Click);
    // The import buttons are not on the viewer's bar; they exist for the commands they stand for.
    ImpDescBtn = button(QStringLiteral("ImpDescBtn"), QStringLiteral("Descendant tree"), QStringLiteral("Import descendant tree"),
                        BarIcon(QString(), TBarGlyph::ImportDescendants), &TMainForm::Descendanttree1Click);
    ImpAncBtn = button(QStringLiteral("ImpAncBtn"), QStringLiteral("Ancestral tree"), QStringLiteral("Import ancestral tree"),
                       BarIcon(QString(), TBarGlyph::ImportAncestors), &TMainForm::Ancestraltree1Click);
    ImpWheelBtn = button(QStringLiteral("ImpWheelBtn"), QStringLiteral("Wheel chart"), QStringLiteral("Import wheel chart"),
                         BarIcon(QString(), TBarGlyph::ImportWheel), &TMainForm::Wheelchart1Click);
    PrevImpBtn = button(QStringLiteral("PrevImpBtn"), QStringLiteral("Previous import"), MiscText[143],
                        BarIcon(QString(), TBarGlyph::PreviousImport), &TMainForm::Previousimport1Click);
    // The menu items show the pictures of their buttons.
    const std::pair<QAction *, QAction *> twins[] = {
        {Open1, OpenBtn}, {Save1, SaveBtn}, {Print1, PrintBtn}, {Findtext1, FindBtn}, {Zoomin1, ZoomInBtn},
        {Zoomout1, ZoomOutBtn}, {Normal1, NormalBtn}, {Wholechart1, WholeBtn}, {Exit1, CloseBtn},
        {Descendanttree1, ImpDescBtn}, {Ancestraltree1, ImpAncBtn}, {Wheelchart1, ImpWheelBtn}, {Previousimport1, PrevImpBtn}};
    // Each menu item takes its button's icon, so a picture is defined in one place.
    for (const auto &[item, btn] : twins)
        item->setIcon(btn->icon());
    // The viewer's bar; the editing buttons are not on it.
    for (QAction *a : {OpenBtn, PrintBtn, FindBtn})
        ToolBar->addAction(a);
    // The separators are named because ToolBarButtons saves only named actions, so their places
    // survive a custom button order.
    ToolBar->addSeparator()->setObjectName(QStringLiteral("Space1"));
    for (QAction *a : {ZoomInBtn, ZoomOutBtn, NormalBtn, WholeBtn, NavBtn})
        ToolBar->addAction(a);
    ToolBar->addSeparator()->setObjectName(QStringLiteral("Space2"));
    for (QAction *a : {PageBrkBtn, PageSelBtn, CoordBtn})
        ToolBar->addAction(a);
    ToolBar->addSeparator()->setObjectName(QStringLiteral("Space3"));
    ToolBar->addAction(CloseBtn);
    // Stays disabled until page breaks are shown; ApplySettings and SetPageBreaks enable it.
    PageSelBtn->setEnabled(false);
}

namespace {

// A status-bar panel: as wide as its designed width or its text, whichever is more, and able
// to give way (the bar hides panels that do not fit rather than squeeze them). With an elide
// mode it takes any width and shortens its text to fit, the whole text in its tooltip.
class TStatusPanel : public QLabel
{
public:
    // Fixed width without an elide mode; with one the layout may give it any width, which Fit then
    // fills with shortened text.
    TStatusPanel(int designedWidth, Qt::TextElideMode elide, QWidget *parent)
        : QLabel(parent), Designed(designedWidth), Elide(elide)
    {
        setTextFormat(Qt::PlainText);
        setFrameShape(QFrame::StyledPanel);
        setSizePolicy(elide == Qt::ElideNone ? QSizePolicy::Fixed : QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // updateGeometry makes the layout ask for the new size hint after the text changes.
    void SetFullText(const QString &text)
    {
        Full = text;
        Fit();
        updateGeometry();
    }
    QString FullText() const { return Full; }
    // The width the text needs with the frame.
    int TextWidth() const
    {
        // The text's advance plus both frame edges, both margins and 6 more pixels.
        return fontMetrics().horizontalAdvance(Full) + 2 * frameWidth() + 2 * margin() + 6;
    }
    QSize sizeHint() const override
    {
        const QSize base = QLabel::sizeHint();
        // A panel that does not elide is as wide as its designed width or its text, whichever is
        // more (for example, a 150 px design with a 170 px text asks for 170 px); an eliding panel
        // asks for only its designed width.
        return QSize(Elide == Qt::ElideNone ? std::max(Designed, TextWidth()) : Designed, base.height());
    }
    // Width 0 lets the bar shrink below the panels' wishes; FitStatusPanels then hides panels
    // rather than letting them be squeezed.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    // A new width calls for the text to be shortened again.
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        Fit();
    }

private:
    void Fit()
    {
        if (Elide == Qt::ElideNone) {
            setText(Full);
            return;
        }
        // The room is the contents width less both margins and 4 pixels, never below 0; at 0 the
        // elided text is empty.
        const int room = std::max(0, contentsRect().width() - 2 * margin() - 4);
        const QString shown = fontMetrics().elidedText(Full, Elide, room);
        setText(shown);
        // The tooltip carries the full text only when the shown text was shortened, and is cleared
        // otherwise.
        setToolTip(shown == Full ? QString() : Full);
    }

    int Designed;
    Qt::TextElideMode Elide;
    QString Full;
};

// Valid only for labels made as TStatusPanel; the four panel labels set up in CreateStatusBar are.
TStatusPanel *Panel(QLabel *label)
{
    return static_cast<TStatusPanel *>(label);
}

} // namespace

void TMainForm::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    auto panel = [bar](const QString &name, const QString &text, int width, Qt::TextElideMode elide, int stretch) {
        auto *l = new TStatusPanel(width, elide, bar);
        l->setObjectName(name);
        l->SetFullText(text);
        bar->addWidget(l, stretch);
        return l;
    };
    // The designed widths are minimums: text wider than 150, 80 or 120 pixels widens its panel, as
    // TStatusPanel::sizeHint shows.
    CoordPanel = panel(QStringLiteral("Panel0"), QStringLiteral(" X:0  Y:0"), 150, Qt::ElideNone, 0);
    ZoomPanel = panel(QStringLiteral("Panel1"), QStringLiteral("Zoom:100%"), 80, Qt::ElideNone, 0);
    SelectedPanel = panel(QStringLiteral("Panel2"), QString(), 120, Qt::ElideNone, 0);
    // ProgressPanelWidth is the widest the progress panel gets; FitStatusPanels narrows it or
    // hides it when there is too little room.
    ProgressPanel = new QWidget(bar);
    ProgressPanel->setObjectName(QStringLiteral("Panel3"));
    ProgressPanel->setFixedWidth(ProgressPanelWidth);
    auto *row = new QHBoxLayout(ProgressPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    AbortBtn = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), QString(), ProgressPanel);
    AbortBtn->setObjectName(QStringLiteral("AbortBtn"));
    AbortBtn->setToolTip(QStringLiteral("Abort"));
    AbortBtn->setFocusPolicy(Qt::NoFocus);
    AbortBtn->setEnabled(false);
    const int h = 20;
    // With h at 20 the value passed is 20 / 15.0 * 24 = 32.0, keeping a 24 to 15 proportion
    // against the height.
    AbortBtn->setFixedSize(R(h / 15.0 * 24), h);
    connect(AbortBtn, &QPushButton::clicked, this, &TMainForm::AbortBtnClick);
    ProgressBar = new QProgressBar(ProgressPanel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    // A 0 to 1 range with value 0 shows an empty bar until BeginBusy sets the real maximum.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    // The bar is 4 pixels shorter than the abort button beside it.
    ProgressBar->setFixedHeight(h - 4);
    ProgressBar->setMinimumWidth(0);
    row->addWidget(AbortBtn);
    row->addWidget(ProgressBar, 1);
    row->addSpacing(3);
    bar->addWidget(ProgressPanel);
    // Long captions (a GEDCOM file's path) are shortened in the middle.
    CaptionPanel = panel(QStringLiteral("Panel4"), QString(), 0, Qt::ElideMiddle, 1);
    CaptionPanel->setFrameShape(QFrame::NoFrame);
    // The panel filter catches clicks on the program's name and the bar filter catches resizes;
    // both land in eventFilter.
    CoordPanel->installEventFilter(this);
    bar->installEventFilter(this);
}

// The same text does nothing; a new text refits the bar only when it changes the panel's wanted
// width.
void TMainForm::SetPanelText(QLabel *panel, const QString &text)
{
    TStatusPanel *p = Panel(panel);
    if (p->FullText() == text)
        return;
    const int before = p->sizeHint().width();
    p->SetFullText(text);
    if (p->sizeHint().width() != before)
        FitStatusPanels();
}

QString TMainForm::PanelText(const QLabel *panel) const
{
    return static_cast<const TStatusPanel *>(panel)->FullText();
}

// Places panels in priority order into the bar's width, hiding any that do not fit whole. With a
// 600 px bar, spacing 6 (so 8) and the grip on, room is 600-18-8-40 = 534; zoom at 80 takes 88
// leaving 446, coordinates at 150 leave 288, and progress gets at most 288-8 = 280.
void TMainForm::FitStatusPanels()
{
    QStatusBar *bar = statusBar();
    if (!bar || !CaptionPanel)
        return;
    // The panels in the order they keep their place when the bar is narrow; the caption takes
    // what is left. A panel that does not fit whole is hidden, never squeezed.
    const int spacing = std::max(0, bar->layout() ? bar->layout()->spacing() : 6) + 2;
    const int grip = bar->isSizeGripEnabled() ? 18 : 0;
    int room = bar->width() - grip - 8 - 40; // the caption keeps a little room
    // Each placed panel costs its width plus one spacing; a hidden one costs nothing, so a later,
    // narrower panel can still fit.
    auto place = [&](QWidget *w, int width) {
        const bool fits = width + spacing <= room;
        w->setVisible(fits);
        if (fits)
            room -= width + spacing;
    };
    // The progress panel is narrowed to the room left, up to ProgressPanelWidth, and shown only
    // when it can hold the abort button and at least 40 pixels of bar.
    auto placeProgress = [&] {
        const int progress = std::clamp(room - spacing, 0, ProgressPanelWidth);
        if (progress >= AbortBtn->width() + 40) {
            ProgressPanel->setFixedWidth(progress);
            place(ProgressPanel, progress);
        } else {
            ProgressPanel->setVisible(false);
        }
    };
    // While work runs its progress goes first; otherwise the zoom and the coordinates do.
    if (Busy)
        placeProgress();
    place(ZoomPanel, ZoomPanel->sizeHint().width());
    place(CoordPanel, CoordPanel->sizeHint().width());
    if (!Busy)
        placeProgress();
    place(SelectedPanel, SelectedPanel->sizeHint().width());
}

// The command's own state is kept in a property apart from the action's enabled flag, so it
// survives the action being disabled for other reasons (a hidden command, for one); SaveBtn
// follows it through CommandEnabled.
void TMainForm::SetCommandEnabled(QAction *action, bool enabled)
{
    action->setProperty("commandEnabled", enabled);
    action->setEnabled(enabled);
}

// Actions never given a state through SetCommandEnabled report their plain enabled flag.
bool TMainForm::CommandEnabled(const QAction *action)
{
    const QVariant v = action->property("commandEnabled");
    return v.isValid() ? v.toBool() : action->isEnabled();
}

// ---------------------------------------------------------------------------------------------
// Window placement, start-up and settings

void TMainForm::PlaceWindow()
{
    // Saved values that are missing fall back to 667 by 418 at 86, 108; PlaceMainWindow then
    // adjusts the corner against the primary screen's work area.
    const TSettings &s = Settings;
    resize(s.Width.value_or(667), s.Height.value_or(418));
    QRect r(s.Left.value_or(86), s.Top.value_or(108), s.Width.value_or(667), s.Height.value_or(418));
    QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        r.moveTopLeft(PlaceMainWindow(r, screen->availableGeometry()));
    move(r.topLeft());
}

void TMainForm::ShowAsPlaced()
{
    if (Settings.Maximized)
        showMaximized();
    else
        show();
}

// The zero-delay timer runs RunStartup after the show has been handled; FirstPaintPending keeps
// later shows from queuing it, and StartupDone guards a second run.
void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FirstPaintPending)
        QTimer::singleShot(0, this, &TMainForm::RunStartup);
}

void TMainForm::RunStartup()
{
    if (StartupDone)
        return;
    StartupDone = true;
    // Panel 0 names the program, as a way to its web page when there is one.
    if (Settings.WebLink.isEmpty()) {
        SetPanelText(CoordPanel, QStringLiteral("   ") + ProductName());
        CoordPanel->unsetCursor();
        CoordPanel->setToolTip(QString());
    } else {
        SetPanelText(CoordPanel, QStringLiteral("   ") + ProductName() + QStringLiteral(" on the web"));
        CoordPanel->setCursor(Qt::PointingHandCursor);
        CoordPanel->setToolTip(Settings.WebLink);
    }
    SetPanelText(CaptionPanel, QString());
    // Screen resolution is read only now, from the drawing area after it has shown; the page setup
    // below depends on it.
    ScreenDpiX = DrawingAreaWidget->logicalDpiX();
    ScreenDpiY = DrawingAreaWidget->logicalDpiY();
    NextId = 1;
    Busy = false;
    // The read error was kept with the store in the constructor so that it can be shown here, once
    // the window is up.
    if (SettingsStore->ReadFailed()) {
        QMessageBox box(QMessageBox::Warning, ProductName(), SettingsStore->ReadError(), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    // ApplySettings reads the page defaults, which ApplyPageDefaults uses next, so this order
    // matters.
    ApplySettings();
    ApplyPageDefaults();
    About1->setText(MiscText[17] + QLatin1Char(' ') + ProductName() + QStringLiteral("..."));
    ShowChartFileName();
    // Cleared before the first invalidation so that the first paint draws the chart.
    FirstPaintPending = false;
    InvalidateDrawingArea();
    // Command-line files are opened only after settings and page defaults, so an opened chart
    // replaces a page setup that is complete.
    HandleCommandLine(Arguments);
    UpdateCommandStates();
}

void TMainForm::ApplySettings()
{
    const TSettings &s = Settings;
    // Only the first MaxRecentFiles saved names are kept.
    RecentFiles = s.RecentFiles.mid(0, MaxRecentFiles);
    RefreshFileMenu();
    Draw.DisplayThickLines = s.ThickLines;
    Draw.DisplayImages = s.Images;
    SetHandleSize(s.HandleSpin);
    History.SaveClearsHistory = s.ClearUndo;
    History.UndoLevels = s.UndoSpin;
    // The new level count takes effect only through ApplyUndoLevels.
    History.ApplyUndoLevels();
    TakeFormatDefaults(*this, s);
    PageSetup.Inches = s.Inches;
    PageSetup.AcrossThenDown = s.AccDown;
    PageSetup.PrintBlank = s.Blank;
    PageSetup.SetNonPrinterDependant(ScreenDpiX, ScreenDpiY, false);
    Displaypagebreaks1->setChecked(s.BreaksOn);
    PageBrkBtn->setChecked(s.BreaksOn);
    Selectpages1->setEnabled(s.BreaksOn);
    PageSelBtn->setEnabled(s.BreaksOn);
    Enlarge1->setChecked(s.ETOn);
    EnlargeBtn->setChecked(s.ETOn);
    Snaptogrid1->setChecked(s.GridOn);
    GridBtn->setChecked(s.GridOn);
    Buttonbar1->setChecked(s.ToolBar);
    ToolBar->setVisible(s.ToolBar);
    Coordinates1->setChecked(s.Status);
    CoordBtn->setChecked(s.Status);
    statusBar()->setVisible(s.Status);
    (s.SmallIcons ? Smallicons1 : Largeicons1)->setChecked(true);
    ToolBar->setIconSize(s.SmallIcons ? QSize(16, 16) : QSize(24, 24));
    // Link commands are offered only when the settings give a link.
    Website1->setEnabled(!s.WebLink.isEmpty());
    Checkforupdates1->setEnabled(!s.WebLink.isEmpty());
    SupportForum1->setEnabled(!s.ForumLink.isEmpty());
    // The chart view control: where it was left, else with its lower-right corner at the work
    // area's lower-right corner.
    NavControl->adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        QRect r(s.NavLeft.value_or(0), s.NavTop.value_or(0), NavControl->width(), NavControl->height());
        // A saved position is pulled inside the work area; with either coordinate missing the
        // control goes to the lower-right corner.
        if (s.NavLeft && s.NavTop)
            r.moveTopLeft(PullInsideWorkArea(r, work));
        else
            r.moveBottomRight(work.bottomRight());
        NavControl->move(r.topLeft());
    }
    // Called directly, ToggledState sees no Nav item or button as the sender and asks for the
    // opposite of the unchecked Nav1, so the control is shown.
    if (s.Nav && !Nav1->isChecked())
        Nav1Click();
    // Help that has nothing to show yet is not offered.
    const bool help = QFileInfo::exists(HelpFile());
    for (QAction *a : {Helpcontents1, Searchforhelpon1, Usinghelp1, Otherproducts1})
        a->setEnabled(help);

    // The message dialog's toggles start as they were left.
    if (TErrorHelpForm *form = MessageSink->Form()) {
        form->InfoBtn->setChecked(s.ErrInfo);
        form->SoundBtn->setChecked(s.ErrSound);
    }
    ApplyToolBarButtons(s.ToolBarBtns);
    static const QHash<QString, Qt::ToolBarArea> areas{{QStringLiteral("top"), Qt::TopToolBarArea},
                                                       {QStringLiteral("bottom"), Qt::BottomToolBarArea},
                                                       {QStringLiteral("left"), Qt::LeftToolBarArea},
                                                       {QStringLiteral("right"), Qt::RightToolBarArea}};
    // An unknown or empty saved position puts the bar at the top.
    const Qt::ToolBarArea area = areas.value(s.ToolBarPosition, Qt::TopToolBarArea);
    if (toolBarArea(ToolBar) != area) {
        addToolBar(area, ToolBar);
        // Moving the bar to another area can change its visibility, so the saved one is applied
        // again.
        ToolBar->setVisible(s.ToolBar);
    }
    // Windows this configuration does not show keep their places in the file: the colour
    // palette below the bar at the work area's left, the magnifier centred.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        if (!Settings.PalLeft || !Settings.PalTop) {
            const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
            Settings.PalLeft = work.left() + 2;
            Settings.PalTop = work.top() + caption + menuBar()->sizeHint().height() + ToolBar->sizeHint().height() + 2;
        }
        // A missing magnifier position centres it; with a MagSize of 200 and a work-area centre of
        // (960, 540) it goes to (860, 440).
        if (!Settings.MagLeft || !Settings.MagTop) {
            Settings.MagLeft = work.center().x() - Settings.MagSize / 2;
            Settings.MagTop = work.center().y() - Settings.MagSize / 2;
        }
    }
    PlaceAccessories();

    // The page setup new charts start from.
    TIniFile ini;
    ini.Load(SettingsReadPath);
    ReadPageDefaults(ini, PageDefaults, DefaultChartPrefs, ScreenDpiX, ScreenDpiY);
}

// A new chart's page setup is the defaults with the user's unit, page order and blank-page choices
// laid over them; chart settings are reset to their defaults and then take the page setup.
void TMainForm::ApplyPageDefaults()
{
    TPageSetup fresh = PageDefaults;
    fresh.Inches = Settings.Inches;
    fresh.AcrossThenDown = Settings.AccDown;
    fresh.PrintBlank = Settings.Blank;
    PageSetup = fresh;
    PageSetup.SetNonPrinterDependant(ScreenDpiX, ScreenDpiY, false);
    ChartSettings = DefaultChartPrefs;
    PageSetup.ToChartSettings(ChartSettings);
}

// Orders the bar's actions by the saved list. Names match case-insensitively and each action is
// taken once; unknown names are skipped, and actions the list leaves out follow in their designed
// order with their visibility unchanged. Saved [ZoomInBtn, OpenBtn hidden] gives ZoomInBtn, a
// hidden OpenBtn, then PrintBtn, FindBtn, Space1 and the rest.
void TMainForm::ApplyToolBarButtons(const std::vector<TToolBarButton> &buttons)
{
    // An empty list keeps the designed order.
    if (buttons.empty())
        return;
    const QList<QAction *> designed = ToolBar->actions();
    QList<QAction *> order;
    for (const TToolBarButton &b : buttons) {
        for (QAction *a : designed)
            if (a->objectName().compare(b.Name, Qt::CaseInsensitive) == 0 && !order.contains(a)) {
                order << a;
                a->setVisible(b.Visible);
                break;
            }
    }
    for (QAction *a : designed)
        if (!order.contains(a))
            order << a;
    // All actions are taken off and put back in the new order.
    for (QAction *a : designed)
        ToolBar->removeAction(a);
    ToolBar->addActions(order);
}

std::vector<TToolBarButton> TMainForm::ToolBarButtons() const
{
    std::vector<TToolBarButton> buttons;
    // Only named actions are saved, and ApplyToolBarButtons matches by name, so an unnamed one
    // could not be placed again.
    for (QAction *a : ToolBar->actions())
        if (!a->objectName().isEmpty())
            buttons.push_back({a->isVisible(), a->objectName()});
    return buttons;
}

void TMainForm::WriteSettingsOnClose()
{
    TSettings &s = Settings;
    s.RecentFiles = RecentFiles;
    // The control's position is kept even when it is hidden, so it comes back where it was left.
    s.Nav = Nav1->isChecked();
    s.NavLeft = NavControl->x();
    s.NavTop = NavControl->y();
    KeepAccessorySettings();
    s.Status = Coordinates1->isChecked();
    s.ToolBar = Buttonbar1->isChecked();
    s.SmallIcons = Smallicons1->isChecked();
    s.BreaksOn = Displaypagebreaks1->isChecked();
    s.ETOn = Enlarge1->isChecked();
    s.GridOn = Snaptogrid1->isChecked();
    s.Inches = PageSetup.Inches;
    s.AccDown = PageSetup.AcrossThenDown;
    s.Blank = PageSetup.PrintBlank;
    // Only user-defined paper sizes are written, rebuilt from the current list each time.
    s.UserPapers.clear();
    for (const TLocalPaperSize &paper : Papers.Entries)
        if (paper.UserDefined)
            s.UserPapers.push_back({paper.PaperName, paper.PaperWidth, paper.PaperHeight});
    if (TErrorHelpForm *form = MessageSink->Form()) {
        s.ErrInfo = form->InfoBtn->isChecked();
        s.ErrSound = form->SoundBtn->isChecked();
    }
    s.ToolBarBtns = ToolBarButtons();
    switch (toolBarArea(ToolBar)) {
    case Qt::BottomToolBarArea: s.ToolBarPosition = QStringLiteral("bottom"); break;
    case Qt::LeftToolBarArea: s.ToolBarPosition = QStringLiteral("left"); break;
    case Qt::RightToolBarArea: s.ToolBarPosition = QStringLiteral("right"); break;
    default: s.ToolBarPosition = QStringLiteral("top"); break;
    }
    s.Maximized = isMaximized();
    // When maximised or minimised the restored geometry is saved, so the window comes back at its
    // normal size; an invalid geometry leaves the previous values.
    const QRect g = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (g.isValid()) {
        s.Left = g.x();
        s.Top = g.y();
        s.Width = g.width();
        s.Height = g.height();
    }
    s.ImpSetup = ImportProfiles.LoadedName();
    KeepFormatDefaults(*this, s);
    QString error;
    // Import options go into the same write through the callback; a failed write is reported with
    // the store's error text.
    if (!SettingsStore->Write(s, &error, [this](TIniFile &ini) { WriteImportOptions(ImportOptions, ini); }))
        ShowHelpMessage(FillMessage(MsgText[62], error), MsgInfo[62], MsgDo[62], 0, mbOK, mkError);
}

// ---------------------------------------------------------------------------------------------
// Commands and their states

void TMainForm::UpdateCommandStates()
{
    // EndBusy calls this again, so states skipped during work are brought up to date afterwards.
    if (Closing || Busy)
        return;
    const bool editing = InPlaceEditor && InPlaceEditor->IsEditing();
    const bool any = !SelectionList.empty();
    for (QAction *a : RecentFileItems)
        a->setEnabled(!editing);
    for (QAction *a : {Import1Act, Export1Act, Print1, Pagesetup1, Printsetup1, Open1, New1, Saveas1, Findtext1,
                       Preparetosend1, Updatetext1})
        SetCommandEnabled(a, !editing);
    // While a text is edited, Save and Redo are off and Delete stays on whatever the selection.
    if (editing) {
        SetCommandEnabled(Save1, false);
        Redo1->setEnabled(false);
        Delete1->setEnabled(true);
    } else {
        SetCommandEnabled(Save1, ChartModified);
        Delete1->setEnabled(any);
        Cut1->setEnabled(any);
        Copy1->setEnabled(any);
        Selectall1->setEnabled(!Elements().empty());
    }
    // Needs exactly one selected text, as SelectedLinkText decides.
    Databaselink1->setEnabled(!editing && SelectedLinkText());
    Metafile1->setEnabled(!editing && any);
    Bitmap1->setEnabled(!editing && any);
    for (QAction *a : {Descendanttree1, Ancestraltree1, Wheelchart1})
        SetCommandEnabled(a, !editing);
    Previousimport1->setEnabled(!editing && !PrevImportText.isEmpty());
    // Hidden commands of the Edit, Format, Align and Tools menus stay out of reach.
    for (QMenu *m : {Edit1, Format1, Align1, Tools1})
        for (QAction *a : m->actions())
            if (!a->isVisible())
                a->setEnabled(false);
    UpdateEditionCommandStates();
    OpenBtn->setEnabled(Open1->isEnabled());
    PrintBtn->setEnabled(Print1->isEnabled());
    FindBtn->setEnabled(!editing);
    // The button follows the Save command's own state rather than the item's enabled flag.
    SaveBtn->setEnabled(CommandEnabled(Save1));
    // Counts elements and groups together, so 3 elements and 1 group show "Selected:4"; with
    // nothing selected the panel is empty.
    SetPanelText(SelectedPanel, any ? QStringLiteral("Selected:%1").arg(SelectedElements + SelectedGroups) : QString());
    RefreshPalette();
}

// The view index is dropped on every change, but the Save state changes only on the first one
// after a save or open.
void TMainForm::MarkModified()
{
    // Whatever changed, the view's index is taken again at the next paint.
    ViewIndex.Invalidate();
    if (ChartModified)
        return;
    ChartModified = true;
    // Cleared so that closing asks to save again; FormCloseQuery skips the question while it is
    // set.
    UpdaterLaunched = false;
    SetCommandEnabled(Save1, true);
    SaveBtn->setEnabled(true);
}

// Also clears the modified state, so OpenChart marks a refreshed chart modified only after calling
// this.
void TMainForm::ShowChartFileName()
{
    const QString name = CurrentChartFile.isEmpty() ? MiscText[91] : CurrentChartFile;
    setWindowTitle(ProductName() + QStringLiteral(" - ") + name);
    ChartModified = false;
    SetCommandEnabled(Save1, false);
    SaveBtn->setEnabled(false);
}

// The pointer to the element under the cursor and the text-over window are cleared before the base
// class frees the elements they refer to.
void TMainForm::ClearChart()
{
    UnderCursor = nullptr;
    HideTextOver();
    TChartEditor::ClearChart();
}

// Made on first use, then given the current temporary folder and stored settings on every call, so
// changes made since are picked up.
TLinkExpander &TMainForm::LinkedTexts()
{
    if (!LinkExpander)
        LinkExpander = std::make_unique<TLinkExpander>();
    LinkExpander->TempFolder = Folders.TempFolder;
    ApplyStoredSettings(*LinkExpander, Settings);
    return *LinkExpander;
}

// Returns false only when automatic updating is off; unreadable databases are reported but still
// return true.
bool TMainForm::AutoUpdateLinkedTexts()
{
    if (!ChartSettings.AutoUpdateText)
        return false;
    // The free function refreshes the chart's linked texts and returns the names of databases it
    // could not read.
    const QStringList unreadable = ::AutoUpdateLinkedTexts(*this, LinkedTexts());
    InvalidateDrawingArea();
    if (!unreadable.isEmpty()) {
        // The chart is opened under a wait cursor; the message is answered with the normal one.
        const bool waiting = QApplication::overrideCursor() != nullptr;
        if (waiting)
            QApplication::restoreOverrideCursor();
        ShowHelpMessage(UnreadableDatabasesText(unreadable),
                        QStringLiteral("The chart's texts linked to these databases were not refreshed when it was opened."),
                        QStringLiteral("Check that the databases are still in the folders named, then open the chart again."),
                        0, mbOK, mkWarning);
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return true;
}

void TMainForm::Updatetext1Click()
{
    if (Busy || (InPlaceEditor && InPlaceEditor->IsEditing()))
        return;
    // A chart with no database links gets an explanation instead of the dialog.
    if (DbLinks().empty()) {
        ShowHelpMessage(QStringLiteral("This chart has no texts linked to a family database."),
                        QStringLiteral("Only texts made from a family database can be updated from it."), QString(), 0,
                        mbOK, mkInformation);
        return;
    }
    TUpdateTextForm form(this);
    bool cancelled = false;
    const QStringList unreadable = RunUpdateText(form, *this, LinkedTexts(), cancelled);
    // A cancelled update leaves the drawing and command states as they were.
    if (cancelled)
        return;
    InvalidateDrawingArea();
    UpdateCommandStates();
    if (!unreadable.isEmpty())
        ShowHelpMessage(UnreadableDatabasesText(unreadable),
                        QStringLiteral("The texts linked to these databases were not updated."),
                        QStringLiteral("Check that the databases are still in the folders named."), 0, mbOK, mkWarning);
}

// Any single selected text qualifies; with none, or with two or more elements selected, the result
// is null.
TChartText *TMainForm::SelectedLinkText() const
{
    if (SelectionList.size() != 1)
        return nullptr;
    return dynamic_cast<TChartText *>(SelectionList.front()->Element);
}

void TMainForm::Databaselink1Click()
{
    if (Busy || (InPlaceEditor && InPlaceEditor->IsEditing()))
        return;
    TChartText *text = SelectedLinkText();
    if (!text)
        return;
    // A data type dropped on the format box brings its current import format.
    QStringList formats;
    // Each import format is joined into one string for the link dialog.
    for (const QStringList &format : ImportOptions.Formats)
        formats << JoinFormat(format);
    TTreeLinkForm form(this);
    // Choosing a record there may make another database the active one: the previous
    // import no longer names the data.
    connect(&form, &TTreeLinkForm::DatabaseActivated, this, [this] { SetPrevImport(QString(), ckDescendant); });
    // Nothing is redrawn when the dialog reports no change.
    if (!RunTreeLink(form, *this, *text, LinkedTexts(), formats))
        return;
    InvalidateDrawingArea();
    UpdateCommandStates();
}

// The databases dialog can change what the commands allow, so their states are refreshed after it
// closes.
void TMainForm::Databases1Click()
{
    if (Busy || (InPlaceEditor && InPlaceEditor->IsEditing()))
        return;
    TLinksForm form(*this, this);
    form.exec();
    UpdateCommandStates();
}

// Returns false and changes nothing when asked first and PromptToSave refuses. Otherwise handles,
// elements and undo history are cleared, ids restart at 1, and the emptied file name makes the
// title show the untitled name and clears the modified state.
bool TMainForm::ClearChartAsk(bool askFirst)
{
    if (askFirst && !PromptToSave())
        return false;
    HideHandles();
    ClearChart();
    History.ClearUndoCache();
    NextId = 1;
    UpdateCommandStates();
    CurrentChartFile.clear();
    ShowChartFileName();
    return true;
}

void TMainForm::New1Click()
{
    // Cancelled, the chart stays with its own page setup.
    if (!ClearChartAsk(true))
        return;
    // A new chart starts from the default page setup with the user's page preferences.
    ApplyPageDefaults();
    InvalidateDrawingArea();
}

void TMainForm::CheckAddFileName(const QString &path)
{
    RecentFilesAdd(RecentFiles, path);
    RefreshFileMenu();
}

void TMainForm::DeleteFileName(const QString &path)
{
    RecentFilesRemove(RecentFiles, path);
    RefreshFileMenu();
}

// Gives the caption RecentFileCaption makes for position 0, without its first three characters.
QString TMainForm::EnhanceFileName(const QString &path) const
{
    return RecentFileCaption(0, path).mid(3);
}

void TMainForm::RefreshFileMenu()
{
    // deleteLater rather than delete: a recent-file item can be the sender whose click led here,
    // through FileNamesClick and DeleteFileName.
    for (QAction *a : RecentFileItems) {
        File1->removeAction(a);
        a->deleteLater();
    }
    RecentFileItems.clear();
    FileBreak->setVisible(!RecentFiles.isEmpty());
    for (int n = 0; n < RecentFiles.size(); ++n) {
        auto *a = new QAction(RecentFileCaption(n, RecentFiles[n]), this);
        a->setObjectName(QStringLiteral("FileShortcut%1").arg(n));
        // The position stored as data is what FileNamesClick looks up in RecentFiles.
        a->setData(n);
        a->setToolTip(RecentFiles[n]);
        connect(a, &QAction::triggered, this, &TMainForm::FileNamesClick);
        // Inserted before ExitBreak, so the items stay between the two separators in list order.
        File1->insertAction(ExitBreak, a);
        RecentFileItems.push_back(a);
    }
}

// The wait cursor covers only the file read. Only the two read results update the page setup, the
// recent list and the title; a chart refreshed on opening is marked modified after
// ShowChartFileName has cleared that state. The code is returned so callers can act on a failure.
int TMainForm::OpenChart(const QString &path, bool addToRecent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = OpenChartFile(path);
    QApplication::restoreOverrideCursor();
    if (code == ocRead || code == ocReadAndRefreshed) {
        PageSetup.FromChartSettings(ChartSettings);
        PageSetup.SetNonPrinterDependant(ScreenDpiX, ScreenDpiY, false);
        if (addToRecent)
            CheckAddFileName(path);
        CurrentChartFile = path;
        ShowChartFileName();
        if (code == ocReadAndRefreshed)
            MarkModified();
        UpdateCommandStates();
        InvalidateDrawingArea();
    }
    return code;
}

void TMainForm::Open1Click()
{
    // The save question comes before the file dialog, so cancelling it keeps the current chart
    // untouched.
    if (!PromptToSave())
        return;
    const QString dir = Settings.ChartDir.isEmpty() ? Folders.DocumentsFolder : Settings.ChartDir;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), dir,
                                                      QStringLiteral("Orrimber files (*.orc);;All files (*)"));
    if (path.isEmpty())
        return;
    // The chosen folder becomes where the next Open starts.
    Settings.ChartDir = QFileInfo(path).absolutePath();
    OpenChart(path);
}

void TMainForm::FileNamesClick()
{
    auto *a = qobject_cast<QAction *>(sender());
    if (!a || !PromptToSave())
        return;
    const int n = a->data().toInt();
    // The position is checked again, since the list can change between building the menu and the
    // click.
    if (n < 0 || n >= RecentFiles.size())
        return;
    const QString path = RecentFiles[n];
    // Only a failed read drops the file from the list; any other result keeps it.
    if (OpenChart(path, false) == ocFailed)
        DeleteFileName(path);
}

void TMainForm::HandleCommandLine(const QStringList &args)
{
    const TCommandLine cl = ParseCommandLine(args);
    if (cl.Action == TCommandLine::OpenChart) {
        // A chart to open is made absolute here; a GEDCOM file goes to the hook as given and is
        // made absolute only for the window's own import.
        OpenChart(QFileInfo(cl.File).absoluteFilePath());
    } else if (cl.Action == TCommandLine::ImportGedcom) {
        TGedcomImportFunction &import = GedcomImportEntry();
        if (import)
            import(cl.File, cl.ChartKind, cl.RootNumber, cl.ReaderFlag);
        else
            ImportGedcom(QFileInfo(cl.File).absoluteFilePath(), cl.ChartKind, cl.RootNumber, cl.ReaderFlag);
    }
}

bool TMainForm::ImportGedcom(const QString &file, int kind, int root, bool readerFlag)
{
    FinishEditingText();
    TGedImportDialogs dialogs(this);
    TGedImportOptions options = TGedImportOptions::FromSettings(Settings);
    options.OutputFormat = ImportOptions.OutputDate;
    // The import goes on into the root selection; started with the reader flag, the run asks
    // nothing (no statistics, no root dialog when the root is given).
    const bool interactive = !readerFlag;
    // The importer calls this to go on to the root selection; it marks the import as from a file
    // and records the quoted file name as the previous import before ExtractTree runs.
    auto extract = [this, &file, interactive](int treeKind, int rootCode) {
        LinkedImport = false;
        SetPrevImport(u'"' + QFileInfo(file).fileName() + u'"', treeKind);
        ExtractTree(treeKind, rootCode, interactive);
    };
    // The importer's progress goes through the window's busy state.
    TEditorProgress progress(*this);
    const bool ok = ImportGEDCOMFile(file, kind, root, !readerFlag, FamilyTables(), Folders.TempFolder,
                                     Folders.GedcomErrorFile, options, &dialogs, extract, nullptr, &progress);
    // Run whatever the result, since the import may have changed the data even when it reports
    // failure.
    UpdateCommandStates();
    return ok;
}

void TMainForm::Pagesetup1Click()
{
    FinishEditingText();
    // Only an accepted dialog writes the page setup into the chart settings and redraws.
    if (PageSetupForm->Execute(ScreenDpiX, ScreenDpiY, nullptr)) {
        PageSetup.ToChartSettings(ChartSettings);
        InvalidateDrawingArea();
    }
}

TPrintCommandContext TMainForm::PrintContext()
{
    // The printer is made once and kept, so choices made in print setup carry over to later
    // prints.
    if (!Printer)
        Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    TPrintCommandContext c;
    c.Editor = this;
    c.Setup = &PageSetup;
    c.Printer = Printer.get();
    c.Parent = this;
    c.Block = SelectedPageBlock(ChartSettings);
    c.FooterFont = Settings.FooterFont;
    // The print commands reach back into the window through these callbacks instead of holding the
    // window itself.
    c.FinishEditing = [this] { FinishEditingText(); };
    c.SelectPagesTool = [this] { SelectPagesTool(); };
    c.OpenPageSetup = [this] { Pagesetup1Click(); };
    return c;
}

void TMainForm::Print1Click()
{
    TPrintCommandContext c = PrintContext();
    ::Print1Click(c, PrintMemory);
    UpdateCommandStates();
}

void TMainForm::Printsetup1Click()
{
    TPrintCommandContext c = PrintContext();
    ::Printsetup1Click(c);
}

void TMainForm::Undo1Click()
{
    WalkHistory([this] { ::Undo1Click(History, InPlaceEditor); });
}

void TMainForm::Redo1Click()
{
    WalkHistory([this] { ::Redo1Click(History, InPlaceEditor); });
}

void TMainForm::Undohistory1Click()
{
    if (!HistoryForm)
        HistoryForm = new THistoryForm(this);
    WalkHistory([this] { ::Undohistory1Click(*HistoryForm, History, InPlaceEditor); });
}

// A pending paste is placed first so that it lands before the history moves. The current state is
// compared before and after, and only an actual move marks the chart modified.
void TMainForm::WalkHistory(const std::function<void()> &step)
{
    Router->PlacePendingPaste();
    const int before = History.CurrentState;
    step();
    // The chart shown is no longer the one last saved (or opened): closing asks again.
    if (History.CurrentState != before)
        MarkModified();
    InvalidateDrawingArea();
    UpdateCommandStates();
}

void TMainForm::TakeUndoSnapshot(const QString &action)
{
    History.TakeSnapshotFor(action);
}

void TMainForm::TakeUndoSnapshotOf(const QString &action, const QString &detail)
{
    History.TakeSnapshotFor(action, detail);
}
void TMainForm::Prefs1Click() {}

void TMainForm::Exit1Click()
{
    close();
}

// Editing, a pending paste and a running drag are all ended before the tool changes. Choosing tag
// 7 while it is already current goes back to the pointer (0), so a second click on Select pages
// leaves it; every other tool handle is hidden unless the pointer is chosen.
void TMainForm::ToolOfTag(int tag)
{
    FinishEditingText();
    Router->PlacePendingPaste();
    Router->CancelGesture();
    CurrentTool = (tag == 7 && CurrentTool == 7) ? 0 : tag;
    ToolCursor();
    // Every tool item whose data equals the new tool is checked and the others unchecked.
    for (QAction *a : ToolGroup->actions())
        a->setChecked(a->data().toInt() == CurrentTool);
    PageSelBtn->setChecked(CurrentTool == 7);
    for (int t = htTL; t <= htLnE; ++t)
        if (CurrentTool != 0)
            Handles[t].Visible = false;
}

void TMainForm::Pointer1Click()
{
    // Called without an action as sender, it picks the pointer, tag 0.
    auto *a = qobject_cast<QAction *>(sender());
    ToolOfTag(a ? a->data().toInt() : 0);
}

// The checked state a toggle command asks for: that of the menu item or button that was
// triggered, or the opposite of the current one when the command is called directly (a
// sender that is neither, such as another command's action, says nothing).
bool ToggledState(QObject *sender, QAction *item, QAction *button)
{
    auto *from = qobject_cast<QAction *>(sender);
    if (from && (from == item || from == button))
        return from->isChecked();
    return !item->isChecked();
}

void TMainForm::Nav1Click()
{
    const bool checked = ToggledState(sender(), Nav1, NavBtn);
    Nav1->setChecked(checked);
    NavBtn->setChecked(checked);
    NavControl->setVisible(checked);
    if (checked) {
        NavControl->raise();
        KeepNavOnScreen();
        // Again once a window manager has framed it.
        QTimer::singleShot(0, this, &TMainForm::KeepNavOnScreen);
    }
}

void TMainForm::KeepNavOnScreen()
{
    // The control's own screen is preferred, with the primary screen when it has none.
    QScreen *screen = NavControl->screen() ? NavControl->screen() : QGuiApplication::primaryScreen();
    if (!screen || !NavControl->isVisible())
        return;
    // The frame is known once the window shows; the whole window, frame and all, stays in the
    // work area (a window larger than it keeps its top-left corner inside).
    const QRect work = screen->availableGeometry();
    const QRect frame = NavControl->frameGeometry();
    const QPoint offset = NavControl->pos() - frame.topLeft();
    QPoint at = frame.topLeft();
    // Clamped on each axis: with a work area from x 0 to 1919 and a 300 px frame at x 1800, x
    // becomes min(1800, 1620) = 1620; a frame wider than the work area ends at the left edge,
    // because the max is applied last.
    at.setX(std::max(work.left(), std::min(at.x(), work.right() + 1 - frame.width())));
    at.setY(std::max(work.top(), std::min(at.y(), work.bottom() + 1 - frame.height())));
    // The clamp works on the frame's corner; the offset turns it back into the position move
    // expects.
    if (at != frame.topLeft())
        NavControl->move(at + offset);
}

void TMainForm::Buttonbar1Click()
{
    // Only the menu item drives this, so its checked state is read directly.
    ToolBar->setVisible(Buttonbar1->isChecked());
}

void TMainForm::Coordinates1Click()
{
    const bool checked = ToggledState(sender(), Coordinates1, CoordBtn);
    Coordinates1->setChecked(checked);
    CoordBtn->setChecked(checked);
    statusBar()->setVisible(checked);
}

void TMainForm::Displaypagebreaks1Click()
{
    SetPageBreaks(ToggledState(sender(), Displaypagebreaks1, PageBrkBtn));
}

void TMainForm::SetPageBreaks(bool shown)
{
    Displaypagebreaks1->setChecked(shown);
    PageBrkBtn->setChecked(shown);
    // Hiding the breaks leaves the Select pages tool, which works on them.
    if (!shown && CurrentTool == 7)
        ToolOfTag(0);
    Selectpages1->setEnabled(false); // its menu is out of reach; the button selects pages
    // The button is usable exactly when the breaks are shown.
    PageSelBtn->setEnabled(shown);
    InvalidateDrawingArea();
}

void TMainForm::SelectPagesTool()
{
    SetPageBreaks(true);
    // Checked first because ToolOfTag(7) with tag 7 current would switch back to the pointer.
    if (CurrentTool != 7)
        ToolOfTag(7);
}

void TMainForm::EnlargeBtnClick()
{
    const bool checked = ToggledState(sender(), Enlarge1, EnlargeBtn);
    Enlarge1->setChecked(checked);
    EnlargeBtn->setChecked(checked);
    // The setting changes at once; turning it off also hides any text now shown enlarged.
    Settings.ETOn = checked;
    if (!checked)
        HideTextOver();
}

void TMainForm::GridBtnClick()
{
    const bool checked = ToggledState(sender(), Snaptogrid1, GridBtn);
    Snaptogrid1->setChecked(checked);
    GridBtn->setChecked(checked);
    // The setting changes at once and the redraw shows the new state.
    Settings.GridOn = checked;
    InvalidateDrawingArea();
}

void TMainForm::Smallicons1Click()
{
    // The icon items only set the size; their action group keeps the checks.
    ToolBar->setIconSize(QSize(16, 16));
}

void TMainForm::Largeicons1Click()
{
    ToolBar->setIconSize(QSize(24, 24));
}

void TMainForm::OpenLink(const QString &url)
{
    // An empty link does nothing, which is also how the link commands behave when they are left
    // unset.
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl(url));
}

QString TMainForm::HelpFile() const
{
    return Folders.HelpFolder + QStringLiteral("OrrimberViewer.chm");
}

void TMainForm::Helpcontents1Click()
{
    const QString help = HelpFile();
    if (QFileInfo::exists(help))
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void TMainForm::Website1Click() { OpenLink(Settings.WebLink); }
void TMainForm::SupportForum1Click() { OpenLink(Settings.ForumLink); }
void TMainForm::Videotutorials1Click() { OpenLink(Settings.VideoLink); }

// There is no updater here: the maker's page tells about new versions.
void TMainForm::Checkforupdates1Click()
{
    OpenLink(Settings.WebLink);
}

void TMainForm::About1Click()
{
    // Plain text, so the product title is shown as written and never read as markup.
    QMessageBox box(QMessageBox::Information, MiscText[17], ProductTitle(), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TMainForm::FinishEditingText()
{
    if (InPlaceEditor && InPlaceEditor->IsEditing())
        InPlaceEditor->FinishEditingText(false);
}

void TMainForm::TextEditClosed(bool cancelled)
{
    // The history's labels are restored, and the element under the cursor is forgotten only when
    // the edit was kept.
    History.RestoreLabels();
    if (!cancelled)
        UnderCursor = nullptr;
    UpdateCommandStates();
    // Focus comes back to the main window from the editor.
    activateWindow();
}

// Clears the window's own references to an element before it goes: the element under the cursor
// and the one shown enlarged.
void TMainForm::ForgetElement(TChartElement *element)
{
    if (UnderCursor == element)
        UnderCursor = nullptr;
    if (TextOverForm && TextOverForm->Shown == element)
        HideTextOver();
}

// ---------------------------------------------------------------------------------------------
// Busy state

void TMainForm::BeginBusy(int64_t maximum, const QString &caption, bool abortable)
{
    // The maximum is at least 1, and the bar's range is capped at INT32_MAX because the bar counts
    // in int; a maximum of 10 000 000 000 shows as INT32_MAX.
    BusyMaximum = std::max<int64_t>(1, maximum);
    BusyPosition = 0;
    ProgressBar->setRange(0, int(std::min<int64_t>(BusyMaximum, INT32_MAX)));
    ProgressBar->setValue(0);
    SetPanelText(CaptionPanel, caption);
    // Busy is set before FitStatusPanels so that the progress panel is placed first.
    Busy = true;
    FitStatusPanels();
    ToolBar->setEnabled(false);
    NavControl->setEnabled(false);
    SetAccessoriesEnabled(false);
    // A request left from earlier work is cleared, so it cannot stop this run.
    AbortRequested = false;
    AbortBtn->setEnabled(abortable);
}

void TMainForm::SetBusyMaximum(int64_t maximum)
{
    BusyMaximum = std::max<int64_t>(1, maximum);
    ProgressBar->setRange(0, int(std::min<int64_t>(BusyMaximum, INT32_MAX)));
}

// Steps the progress and lets events through. It returns true when not busy, so callers outside a
// busy state go on, and false when an abort was asked before the step or during its event
// processing.
bool TMainForm::StepBusy()
{
    if (!Busy)
        return true;
    if (AbortRequested)
        return false;
    ++BusyPosition;
    // The position may exceed the bar's capped maximum; only the shown value is held at it.
    ProgressBar->setValue(int(std::min<int64_t>(BusyPosition, ProgressBar->maximum())));
    // Input other than the abort button and Escape is held back by the event filter.
    QCoreApplication::processEvents();
    return !AbortRequested;
}

void TMainForm::EndBusy()
{
    if (!Busy)
        return;
    // Safe to call twice: a second call finds Busy false and returns.
    Busy = false;
    AbortBtn->setEnabled(false);
    ProgressBar->setValue(0);
    SetPanelText(CaptionPanel, QString());
    FitStatusPanels();
    ToolBar->setEnabled(true);
    NavControl->setEnabled(true);
    SetAccessoriesEnabled(true);
    // Last, because UpdateCommandStates does nothing while Busy is set.
    UpdateCommandStates();
}

void TMainForm::RequestAbort()
{
    // Only sets the flag; StepBusy reads it and the running work decides how to stop.
    if (Busy)
        AbortRequested = true;
}

void TMainForm::AbortBtnClick()
{
    RequestAbort();
}

void TMainForm::MenuOpened()
{
    RequestAbort();
}

// The event types counted as user input while busy; anything else, painting included, passes.
static bool IsUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

// The window an object's input belongs to: a widget's top-level window, or for actions and
// shortcut objects the window of the nearest widget that owns them.
static QWidget *InputWindow(QObject *o)
{
    for (; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget *>(o)->window();
    return nullptr;
}

// Returning true swallows the event. On non-widgets only shortcut events belonging to the window's
// own windows are refused. Widgets of other windows are left alone; Escape asks an abort when the
// abort button is enabled. Within the own windows everything is refused except non-key input to
// the abort button, so clicks on it get through while keys aimed at it do not.
bool TMainForm::RefusedWhileBusy(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (!watched->isWidgetType()) {
        // Input reaches the window first and its widgets next, where it is judged; only the
        // window's own commands arrive as shortcut events on actions and shortcut objects.
        return t == QEvent::Shortcut && IsOwnWindow(InputWindow(watched));
    }
    // Dialogs shown during the work (questions, warnings, the import forms) answer as usual.
    if (!IsOwnWindow(InputWindow(watched)))
        return false;
    if (t == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && AbortBtn->isEnabled())
        RequestAbort();
    const bool key = t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride ||
                     t == QEvent::Shortcut;
    return !(watched == AbortBtn && !key);
}

// The main window, the chart view control, the text-over window and the palette; any other window,
// a dialog included, is never held back.
bool TMainForm::IsOwnWindow(const QWidget *window) const
{
    return window && (window == this || window == NavControl || window == TextOverForm || window == Palette);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // While busy the refusal decides alone and the checks below are skipped.
    const QEvent::Type t = event->type();
    if (Busy && IsUserInput(t))
        return RefusedWhileBusy(watched, event);
    // A paste waiting for the mouse is placed by any key but Escape, or a press elsewhere.
    if (Router && Router->PastePending() && PlacesPendingPaste(*this, watched, event))
        Router->PlacePendingPaste();
    // A drag in the drawing area holds the chart: keys wait for its end, Escape cancels it.
    if (Router && Router->GestureRunning() &&
        (t == QEvent::KeyPress || t == QEvent::ShortcutOverride || t == QEvent::Shortcut)) {
        // Escape cancels the drag; every other key and shortcut is held back while the drag runs.
        if (t == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            Router->CancelGesture();
        return true;
    }
    if (watched == statusBar() && t == QEvent::Resize)
        FitStatusPanels();
    // A left click on the panel, except its last 5 pixels on the right and 3 pixels at top and
    // bottom, opens the web link, but only after start-up.
    if (watched == CoordPanel && t == QEvent::MouseButtonPress && StartupDone) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint p = me->position().toPoint();
        if (me->button() == Qt::LeftButton && p.x() < CoordPanel->width() - 5 && p.y() > 3 &&
            p.y() < CoordPanel->height() - 3)
            OpenLink(Settings.WebLink);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Drops, minimising and closing

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL drop is accepted here; dropEvent keeps only local files and OpenDroppedFiles only
    // charts.
    if (!Busy && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    if (Busy)
        return;
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    OpenDroppedFiles(paths);
    // The drop is accepted even when none of its files was opened.
    event->acceptProposedAction();
}

// Opens the first dropped chart, recognised by the suffix "orc" in any letter case. The loop stops
// after that first chart whether it opened or the save question was declined; only an exception
// moves on to the next chart.
void TMainForm::OpenDroppedFiles(const QStringList &paths)
{
    if (Busy || paths.isEmpty())
        return;
    // The window comes forward first so that the save question shows in front.
    activateWindow();
    raise();
    for (const QString &path : paths) {
        if (QFileInfo(path).suffix().toUpper() != QLatin1String("ORC"))
            continue;
        try {
            if (PromptToSave())
                OpenChart(path);
        } catch (...) {
            continue;
        }
        break;
    }
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        // HidingToolWindows is true exactly while these hides run.
        HidingToolWindows = true;
        HiddenOnMinimise.clear();
        // Only the windows that were showing are remembered, so restoring shows those and no more.
        for (QWidget *w : {static_cast<QWidget *>(NavControl), static_cast<QWidget *>(Palette)})
            if (w->isVisible()) {
                HiddenOnMinimise << w;
                w->hide();
            }
        HidingToolWindows = false;
    } else if (!HiddenOnMinimise.isEmpty()) {
        for (QWidget *w : HiddenOnMinimise)
            w->show();
        HiddenOnMinimise.clear();
    }
}

bool TMainForm::FormCloseQuery()
{
    FinishEditingText();
    // With UpdaterLaunched set the save question is skipped.
    return UpdaterLaunched || PromptToSave();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (Busy) {
        // The running operation is asked to stop; the window stays until it has.
        RequestAbort();
        event->ignore();
        return;
    }
    // Closing is already set after the first accepted close, so a later close goes straight
    // through.
    if (Closing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    ScrollTimer->stop();
    // Settings are written while the tool windows still show, so their visibility and positions
    // are saved as they were.
    WriteSettingsOnClose();
    // Set after the settings are written; from here UpdateCommandStates does nothing.
    Closing = true;
    HideTextOver();
    NavControl->hide();
    Palette->hide();
    event->accept();
}
