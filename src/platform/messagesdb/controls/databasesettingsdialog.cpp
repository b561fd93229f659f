/*
 * A modal dialog for editing a messages database's station details, its folder tree and its print
 * templates and pictures, all held as drafts until OK is pressed. It is built from settings read
 * once: a full read, or piece by piece from the database's getters when that read fails. The
 * folder and template buttons change only draft_ and templates_, then rebuild the tree or lists
 * from them. OK checks the SMS number and stages changed template files, then stores everything
 * against version_. When the store finds the settings changed elsewhere, the user chooses to
 * overwrite, to reload, or to keep editing. Every button action runs inside guarded, so an
 * exception is logged and the dialog stays open.
 */
#include "platform/messagesdb/controls/databasesettingsdialog.h"

#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/stationrules.h"
#include "platform/system/desktopopener.h"
#include "platform/system/platformlog.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/savequestions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Gives back the same pointer, so a widget can be created, named and placed in one expression.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The stored templates of the program's categories and the files of the templates folder.
TemplateDraft storedTemplates(OrlixDatabase& database, QVector<TemplateDraft::Template> templates) {
    const QString folder = database.TemplatesPath();
    QStringList files;
    // An empty TemplatesPath yields no files; QDir of an empty path would list the current
    // directory instead.
    if (!folder.isEmpty()) {
        for (const QString& file : QDir(folder).entryList(QDir::Files)) {
            // Names that begin with a dot are never offered as template files.
            if (!file.startsWith(QLatin1Char('.'))) {
                files << file;
            }
        }
    }
    return TemplateDraft(std::move(templates), std::move(files));
}

// No exception leaves a button's click.
template <typename F> void guarded(const char* what, F&& action) {
    // The action stops at the throw, and whatever it had already changed in the drafts or widgets
    // stays; the click itself returns normally.
    try {
        action();
    } catch (const std::exception& e) {
        PlatformLog(QStringLiteral("Database settings: %1 failed: %2")
                        .arg(QLatin1String(what), QString::fromUtf8(e.what())));
    } catch (...) {
        PlatformLog(QStringLiteral("Database settings: %1 failed").arg(QLatin1String(what)));
    }
}
} // namespace

// Version is only set by a successful ReadDatabaseSettings; the fallback keeps the value
// DatabaseSettings default-constructs.
DatabaseSettings DatabaseSettingsDialog::readSettings(OrlixDatabase& database) {
    DatabaseSettings settings;
    if (database.ReadDatabaseSettings(settings)) {
        return settings;
    }
    PlatformLog(QStringLiteral("Database settings: the settings could not be read from the file; "
                               "the dialog shows those read before"));
    settings.Station = {database.StationName(),          database.StationAddress(),
                        database.StationPhoneNumber(),   database.StationSMSPhoneNumber(),
                        database.StationCompanyNumber(), database.StationVATNumber()};
    // With no category tree, Folders stays empty and the folder tab shows nothing.
    if (const auto tree = database.CategoryTree()) {
        settings.Folders = tree->Folders();
    }
    // Only the bare file name is kept, matching the folder listing in storedTemplates, which also
    // holds names without a path.
    for (const QString& category : TemplateDraft::Categories()) {
        for (const QString& name : database.GetTemplateList(category)) {
            settings.Templates.push_back(
                {category, name, QFileInfo(database.GetTemplatePath(category, name)).fileName()});
        }
    }
    return settings;
}

// Reads the settings first, then hands them to the constructor that builds the pages.
DatabaseSettingsDialog::DatabaseSettingsDialog(OrlixDatabase& database, QWidget* owner)
    : DatabaseSettingsDialog(database, readSettings(database), owner) {}

// The drafts are set in the initialiser list because the page builders below fill the tree and
// lists from them.
DatabaseSettingsDialog::DatabaseSettingsDialog(OrlixDatabase& database,
                                               const DatabaseSettings& settings, QWidget* owner)
    : QDialog(owner), database_(database), version_(settings.Version), draft_(settings.Folders),
      templates_(storedTemplates(database, settings.Templates)) {
    setObjectName(QStringLiteral("frmDatabaseSettings"));
    setWindowTitle(QStringLiteral("Orlix Database Settings"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Kept as a member so okClicked can switch to the tab whose field caused a refusal.
    tabs_ = named(new QTabWidget, "tbsSettings");
    layout->addWidget(tabs_);
    tabs_->addTab(buildStation(settings.Station), QStringLiteral("Station"));
    tabs_->addTab(buildFolders(), QStringLiteral("Folders"));
    tabs_->addTab(buildTemplates(), QStringLiteral("Templates"));

    auto* buttons = new QDialogButtonBox;
    auto* ok =
        named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "cmdOK");
    auto* cancel = named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole),
                         "cmdCancel");
    ok->setDefault(true);
    layout->addWidget(buttons);
    // Cancel rejects straight away, so the drafts are dropped and nothing is stored.
    connect(ok, &QPushButton::clicked, this, [this] { guarded("OK", [this] { okClicked(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    tabs_->setCurrentIndex(StationTab);
}

// Used after the user answers No to the conflict question. Every field and both drafts take the
// file's values, and version_ is reset, so the next OK stores against the version now shown. The
// folder selection returns to the top level and no template stays selected.
void DatabaseSettingsDialog::showSettings(const DatabaseSettings& settings) {
    version_ = settings.Version;
    txtStationName_->setText(settings.Station.Name);
    txtStationAddress_->setPlainText(settings.Station.Address);
    txtStationPhone_->setText(settings.Station.PhoneNumber);
    txtStationSmsPhone_->setText(settings.Station.SmsPhoneNumber);
    txtStationCompany_->setText(settings.Station.CompanyNumber);
    txtStationVat_->setText(settings.Station.VatNumber);
    draft_ = FolderDraft(settings.Folders);
    fillFolders(OrlixCategoryTree::kTopLevel);
    templates_ = storedTemplates(database_, settings.Templates);
    fillTemplates(QString());
}

// line adds a named QLineEdit row; the address needs a QPlainTextEdit, so its row is added by
// hand.
QWidget* DatabaseSettingsDialog::buildStation(const StationDetails& station) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const auto line = [&](const char* name, const QString& caption, const QString& value) {
        auto* box = named(new QLineEdit(value), name);
        form->addRow(caption, box);
        return box;
    };
    txtStationName_ = line("txtStationName", QStringLiteral("Station &Name:"), station.Name);
    txtStationAddress_ = named(new QPlainTextEdit(station.Address), "txtStationAddress");
    // Tab moves on to the next field instead of typing a tab into the address.
    txtStationAddress_->setTabChangesFocus(true);
    // Room for an address of a few lines, not the whole page.
    txtStationAddress_->setMaximumHeight(txtStationAddress_->fontMetrics().lineSpacing() * 6 +
                                         2 * txtStationAddress_->frameWidth() + 8);
    form->addRow(QStringLiteral("&Address:"), txtStationAddress_);
    txtStationPhone_ =
        line("txtStationPhone", QStringLiteral("&Phone Number:"), station.PhoneNumber);
    txtStationSmsPhone_ =
        line("txtStationSmsPhone", QStringLiteral("&SMS Phone Number:"), station.SmsPhoneNumber);
    txtStationCompany_ =
        line("txtStationCompany", QStringLiteral("&Company Number:"), station.CompanyNumber);
    txtStationVat_ = line("txtStationVat", QStringLiteral("&VAT Number:"), station.VatNumber);
    return page;
}

QWidget* DatabaseSettingsDialog::buildFolders() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    // The first column's item data holds each folder's reference, which selectedFolder reads back.
    tvwFolders_ = named(new QTreeWidget, "tvwFolders");
    tvwFolders_->setHeaderHidden(true);
    row->addWidget(tvwFolders_, 1);
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    txtFolderName_ = named(new QLineEdit, "txtFolderName");
    txtFolderName_->setPlaceholderText(QStringLiteral("Folder name"));
    column->addWidget(txtFolderName_);
    const auto button = [&](const char* name, const QString& text) {
        auto* b = named(new QPushButton(text), name);
        // With autoDefault off, a focused folder button does not take Enter away from the dialog's
        // default OK button.
        b->setAutoDefault(false);
        column->addWidget(b);
        return b;
    };
    connect(button("cmdAddFolder", QStringLiteral("&Add Folder")), &QPushButton::clicked, this,
            [this] { guarded("adding a folder", [this] { addFolder(); }); });
    connect(button("cmdRenameFolder", QStringLiteral("&Rename")), &QPushButton::clicked, this,
            [this] { guarded("renaming a folder", [this] { renameFolder(); }); });
    connect(button("cmdMoveUp", QStringLiteral("Move &Up")), &QPushButton::clicked, this,
            [this] { guarded("moving a folder", [this] { moveFolder(-1); }); });
    connect(button("cmdMoveDown", QStringLiteral("Move &Down")), &QPushButton::clicked, this,
            [this] { guarded("moving a folder", [this] { moveFolder(1); }); });
    connect(button("cmdRemoveFolder", QStringLiteral("Re&move")), &QPushButton::clicked, this,
            [this] { guarded("removing a folder", [this] { removeFolder(); }); });
    column->addStretch();
    // Copies the chosen folder's name into the box, ready for Rename; a null item, as when the
    // tree is cleared, leaves the text alone.
    connect(tvwFolders_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) {
            txtFolderName_->setText(item->text(0));
        }
    });
    fillFolders(OrlixCategoryTree::kTopLevel);
    return page;
}

// Rebuilds the whole tree from draft_, starting at kTopLevel, whose own entry becomes the root
// item. The item whose reference equals select becomes current; when none matches, no item is
// current, and selectedFolder then gives 0.
void DatabaseSettingsDialog::fillFolders(qint32 select) {
    tvwFolders_->clear();
    QTreeWidgetItem* selected = nullptr;
    // Parents before children; a folder met twice (a damaged tree) is shown once.
    QVector<qint32> shown;
    // A std::function is needed because the lambda calls itself for each child.
    const std::function<void(qint32, QTreeWidgetItem*)> add = [&](qint32 reference,
                                                                  QTreeWidgetItem* parent) {
        const auto* folder = draft_.Find(reference);
        // shown stops loops: if folder 5 has child 7 and 7 lists 5 as its child, the second visit
        // to 5 returns at once.
        if (folder == nullptr || shown.contains(reference)) {
            return;
        }
        shown << reference;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvwFolders_);
        item->setText(0, folder->Name);
        item->setData(0, Qt::UserRole, reference);
        if (reference == select) {
            selected = item;
        }
        for (qint32 child : draft_.Children(reference)) {
            add(child, item);
        }
    };
    add(OrlixCategoryTree::kTopLevel, nullptr);
    tvwFolders_->expandAll();
    if (selected) {
        tvwFolders_->setCurrentItem(selected);
    }
}

// 0 means no folder is selected; addFolder treats 0 as the top level.
qint32 DatabaseSettingsDialog::selectedFolder() const {
    const QTreeWidgetItem* item = tvwFolders_->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void DatabaseSettingsDialog::tell(const QString& problem) {
    MsgBox(problem, MsgIcon::Exclamation, MsgButtons::OK, 0, this);
}

void DatabaseSettingsDialog::addFolder() {
    qint32 added = 0;
    // With nothing selected, the new folder goes under the top level.
    const qint32 parent = selectedFolder() != 0 ? selectedFolder() : OrlixCategoryTree::kTopLevel;
    // Add returns empty text on success and puts the new folder's reference in added, so the
    // refill selects it.
    if (const QString problem = draft_.Add(parent, txtFolderName_->text(), &added);
        !problem.isEmpty()) {
        tell(problem);
        return;
    }
    fillFolders(added);
}

void DatabaseSettingsDialog::renameFolder() {
    const qint32 folder = selectedFolder();
    // With nothing selected the draft receives 0, and its problem text is what the user sees.
    if (const QString problem = draft_.Rename(folder, txtFolderName_->text()); !problem.isEmpty()) {
        tell(problem);
        return;
    }
    fillFolders(folder);
}

// step is -1 for Move Up and 1 for Move Down.
void DatabaseSettingsDialog::moveFolder(int step) {
    const qint32 folder = selectedFolder();
    if (const QString problem = draft_.Move(folder, step); !problem.isEmpty()) {
        tell(problem);
        return;
    }
    fillFolders(folder);
}

void DatabaseSettingsDialog::removeFolder() {
    const qint32 folder = selectedFolder();
    const auto* removed = draft_.Find(folder);
    // The parent is read before Remove, since the draft may no longer hold the folder afterwards;
    // the refill then selects that parent. An unknown or missing folder falls back to the top
    // level.
    const qint32 parent = removed ? removed->Parent : OrlixCategoryTree::kTopLevel;
    // The draft receives a counter that asks the database how many messages are filed in a list of
    // folders; the draft decides what a count means.
    const QString problem = draft_.Remove(folder, [this](const QVector<qint32>& folders) {
        return database_.CountFolderMessages(folders);
    });
    if (!problem.isEmpty()) {
        tell(problem);
        return;
    }
    fillFolders(parent);
}

void DatabaseSettingsDialog::okClicked() {
    // The SMS number is checked before any file is staged, so refusing it leaves the templates
    // folder untouched.
    if (const QString problem = StationRules::SmsNumberProblem(txtStationSmsPhone_->text());
        !problem.isEmpty()) {
        tabs_->setCurrentIndex(StationTab);
        txtStationSmsPhone_->setFocus();
        tell(problem);
        return;
    }
    StationDetails station;
    station.Name = txtStationName_->text();
    station.Address = txtStationAddress_->toPlainText();
    station.PhoneNumber = txtStationPhone_->text();
    station.SmsPhoneNumber = txtStationSmsPhone_->text();
    station.CompanyNumber = txtStationCompany_->text();
    station.VatNumber = txtStationVat_->text();
    QString problem;
    const QString folder = database_.TemplatesPath();
    // Files are staged, and templates_ is handed to the store, only when the template draft has
    // changed.
    const bool files = templates_.Changed();
    if (files && !templates_.StageFiles(folder, &problem)) {
        tabs_->setCurrentIndex(TemplatesTab);
        tell(problem);
        return;
    }
    // Each pass stores with a copy of version_, which the store fills in. Stored keeps the new
    // version, Failed shows the problem, and any other outcome means the settings changed
    // elsewhere and the user is asked what to do.
    for (;;) {
        DatabaseSettingsVersion version = version_;
        const SettingsStoreOutcome outcome = database_.StoreDatabaseSettings(
            station, draft_.Folders(), &problem, files ? &templates_ : nullptr, version);
        if (outcome == SettingsStoreOutcome::Stored) {
            version_ = version;
            break;
        }
        // Any outcome but Stored drops the staged files, so a retry has to stage them again.
        templates_.AbandonFiles();
        if (outcome == SettingsStoreOutcome::Failed) {
            tell(problem);
            return;
        }
        const MsgResult answer = MsgBox(SaveQuestions::SettingsChangedElsewhere(),
                                        MsgIcon::Question, MsgButtons::YesNoCancel, 2, this);
        // Yes overwrites: the version just found is adopted, the files are staged again, and the
        // store is tried once more.
        if (answer == MsgResult::Yes) {
            // These settings replace the version found now; a store after it asks again.
            version_ = version;
            if (files && !templates_.StageFiles(folder, &problem)) {
                tabs_->setCurrentIndex(TemplatesTab);
                tell(problem);
                return;
            }
            continue;
        }
        // No drops the edits and shows the file's current settings; if they cannot be read, the
        // edits remain. After No or Cancel the dialog stays open.
        if (answer == MsgResult::No) {
            DatabaseSettings theirs;
            if (database_.ReadDatabaseSettings(theirs)) {
                showSettings(theirs);
            }
        }
        return;
    }
    // The settings are already stored at this point, so a failure here is reported but the dialog
    // still closes.
    if (files && !templates_.FinishFiles(folder, &problem)) {
        tell(problem);
    }
    accept();
}

QWidget* DatabaseSettingsDialog::buildTemplates() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const auto button = [](const char* name, const QString& text) {
        auto* b = named(new QPushButton(text), name);
        b->setAutoDefault(false);
        return b;
    };

    auto* printing = new QGroupBox(QStringLiteral("Print templates"));
    auto* printingRow = new QHBoxLayout(printing);
    auto* listColumn = new QVBoxLayout;
    cboCategory_ = named(new QComboBox, "cboCategory");
    // The shown text is for the user; the item data is the category key that category() returns.
    cboCategory_->addItem(QStringLiteral("Printing a message"), QStringLiteral("PrintMessage"));
    cboCategory_->addItem(QStringLiteral("Printing a prize's winners"),
                          QStringLiteral("PrintPrizeWinners"));
    lstTemplates_ = named(new QListWidget, "lstTemplates");
    listColumn->addWidget(cboCategory_);
    listColumn->addWidget(lstTemplates_, 1);
    printingRow->addLayout(listColumn, 1);
    auto* buttons = new QVBoxLayout;
    txtTemplateName_ = named(new QLineEdit, "txtTemplateName");
    txtTemplateName_->setPlaceholderText(QStringLiteral("Template name"));
    buttons->addWidget(txtTemplateName_);
    auto* add = button("cmdAddTemplate", QStringLiteral("&Add..."));
    auto* rename = button("cmdRenameTemplate", QStringLiteral("Re&name"));
    auto* remove = button("cmdRemoveTemplate", QStringLiteral("Remo&ve"));
    auto* open = button("cmdOpenTemplate", QStringLiteral("&Open"));
    for (QPushButton* b : {add, rename, remove, open}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    printingRow->addLayout(buttons);
    layout->addWidget(printing, 1);

    auto* listPage = new QGroupBox(QStringLiteral("Message list page"));
    auto* listPageRow = new QHBoxLayout(listPage);
    // The label shows the fixed file name of the list page that Replace and Reset work on.
    listPageRow->addWidget(new QLabel(QLatin1String(TemplateDraft::kListPage)), 1);
    auto* replace = button("cmdReplaceListPage", QStringLiteral("Re&place..."));
    auto* reset = button("cmdResetListPage", QStringLiteral("Reset to &Default"));
    listPageRow->addWidget(replace);
    listPageRow->addWidget(reset);
    layout->addWidget(listPage);

    auto* pictures = new QGroupBox(QStringLiteral("Pictures beside the templates"));
    auto* picturesRow = new QHBoxLayout(pictures);
    lstGraphics_ = named(new QListWidget, "lstGraphics");
    picturesRow->addWidget(lstGraphics_, 1);
    auto* pictureButtons = new QVBoxLayout;
    auto* addPicture = button("cmdAddGraphic", QStringLiteral("Add P&icture..."));
    auto* removePicture = button("cmdRemoveGraphic", QStringLiteral("Remove Pic&ture"));
    pictureButtons->addWidget(addPicture);
    pictureButtons->addWidget(removePicture);
    pictureButtons->addStretch();
    picturesRow->addLayout(pictureButtons);
    layout->addWidget(pictures, 1);

    // Connected only after the combo has been filled and both lists exist, because fillTemplates
    // reads lstTemplates_ and lstGraphics_.
    connect(cboCategory_, &QComboBox::currentIndexChanged, this,
            [this] { fillTemplates(QString()); });
    // Empty text arrives when the list is cleared; the name box keeps its text then.
    connect(lstTemplates_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) {
            txtTemplateName_->setText(text);
        }
    });
    connect(add, &QPushButton::clicked, this,
            [this] { guarded("adding a template", [this] { addTemplate(); }); });
    connect(rename, &QPushButton::clicked, this,
            [this] { guarded("renaming a template", [this] { renameTemplate(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { guarded("removing a template", [this] { removeTemplate(); }); });
    connect(open, &QPushButton::clicked, this,
            [this] { guarded("opening a template", [this] { openTemplate(); }); });
    connect(replace, &QPushButton::clicked, this, [this] {
        guarded("replacing the list page", [this] {
            const QString file = askFile(QStringLiteral("Replace the Message List Page"),
                                         QStringLiteral("Web pages (*.htm *.html)"));
            // An empty path means no file was chosen.
            if (!file.isEmpty()) {
                if (const QString problem = templates_.ReplaceListPage(file); !problem.isEmpty()) {
                    tell(problem);
                }
            }
        });
    });
    connect(reset, &QPushButton::clicked, this, [this] { templates_.ResetListPage(); });
    connect(addPicture, &QPushButton::clicked, this,
            [this] { guarded("adding a picture", [this] { addGraphic(); }); });
    connect(removePicture, &QPushButton::clicked, this,
            [this] { guarded("removing a picture", [this] { removeGraphic(); }); });
    // Fills the lists for the first category now that every widget on the page exists.
    fillTemplates(QString());
    return page;
}

// The key from the item data, as TemplateDraft expects, rather than the shown caption.
QString DatabaseSettingsDialog::category() const {
    return cboCategory_->currentData().toString();
}

QString DatabaseSettingsDialog::selectedTemplate() const {
    const QListWidgetItem* item = lstTemplates_->currentItem();
    return item ? item->text() : QString();
}

// Both lists are rebuilt from templates_. The template list selects the exact name passed in, and
// the picture list keeps its selection by text when that picture is still present.
void DatabaseSettingsDialog::fillTemplates(const QString& select) {
    lstTemplates_->clear();
    lstTemplates_->addItems(templates_.Names(category()));
    const auto found = lstTemplates_->findItems(select, Qt::MatchExactly);
    if (!found.isEmpty()) {
        lstTemplates_->setCurrentItem(found.first());
    }
    const QString picture =
        lstGraphics_->currentItem() ? lstGraphics_->currentItem()->text() : QString();
    lstGraphics_->clear();
    lstGraphics_->addItems(templates_.Graphics());
    const auto again = lstGraphics_->findItems(picture, Qt::MatchExactly);
    if (!again.isEmpty()) {
        lstGraphics_->setCurrentItem(again.first());
    }
}

// Adds an All Files choice after the given filter; callers take an empty result as nothing chosen.
QString DatabaseSettingsDialog::askFile(const QString& title, const QString& filter) {
    SaveDialogRequest request;
    request.title = title;
    request.filter = filter + QStringLiteral(";;All Files (*)");
    request.owner = this;
    return CommonDialogs().askOpenFileName(request);
}

void DatabaseSettingsDialog::addTemplate() {
    const QString file =
        askFile(QStringLiteral("Add a Template"), QStringLiteral("Web pages (*.htm *.html)"));
    if (file.isEmpty()) {
        return;
    }
    // An empty name, or one already used in this category, gives way to the file's name without
    // its last suffix: "Winners.v2.htm" becomes "Winners.v2".
    QString name = txtTemplateName_->text().trimmed();
    if (name.isEmpty() || templates_.Names(category()).contains(name)) {
        name = QFileInfo(file).completeBaseName();
    }
    // The draft may still refuse the name; its problem is shown and nothing is added.
    if (const QString problem = templates_.AddTemplate(category(), name, file);
        !problem.isEmpty()) {
        tell(problem);
        return;
    }
    fillTemplates(name);
}

void DatabaseSettingsDialog::renameTemplate() {
    const QString name = selectedTemplate();
    const QString newName = txtTemplateName_->text().trimmed();
    // With nothing selected, name is empty and the draft's problem text is shown.
    if (const QString problem = templates_.RenameTemplate(category(), name, newName);
        !problem.isEmpty()) {
        tell(problem);
        return;
    }
    fillTemplates(newName);
}

void DatabaseSettingsDialog::removeTemplate() {
    const QString name = selectedTemplate();
    if (name.isEmpty()) {
        tell(QStringLiteral("Choose the template to remove."));
        return;
    }
    // Anything but Yes leaves the template in place.
    if (MsgBox(QStringLiteral("Do you want to remove the template '%1'? Its file is deleted "
                              "from the templates folder.")
                   .arg(name),
               MsgIcon::Question, MsgButtons::YesNo, 1, this) != MsgResult::Yes) {
        return;
    }
    if (const QString problem = templates_.RemoveTemplate(category(), name); !problem.isEmpty()) {
        tell(problem);
        return;
    }
    fillTemplates(QString());
}

void DatabaseSettingsDialog::openTemplate() {
    // FileOf gives an empty name when no template is selected or the name is unknown.
    const QString file = templates_.FileOf(category(), selectedTemplate());
    const QString path = QDir(database_.TemplatesPath()).filePath(file);
    // A template added since the dialog opened has no file in the folder until OK has stored it.
    if (file.isEmpty() || !QFileInfo(path).isFile()) {
        tell(QStringLiteral("The template is copied into the templates folder when you press "
                            "OK; open it then."));
        return;
    }
    // The desktop's program for the file type opens it; false means none was found.
    if (!OpenWithDesktop(QUrl::fromLocalFile(path))) {
        tell(QStringLiteral("The desktop has no program to open '%1' with.").arg(path));
    }
}

void DatabaseSettingsDialog::addGraphic() {
    const QString file = askFile(QStringLiteral("Add a Picture"),
                                 QStringLiteral("Pictures (*.png *.gif *.jpg *.jpeg *.bmp *.svg)"));
    if (file.isEmpty()) {
        return;
    }
    if (const QString problem = templates_.AddGraphic(file); !problem.isEmpty()) {
        tell(problem);
        return;
    }
    // The refill keeps both the selected template and the selected picture.
    fillTemplates(selectedTemplate());
}

void DatabaseSettingsDialog::removeGraphic() {
    const QListWidgetItem* item = lstGraphics_->currentItem();
    // With no picture selected, an empty name reaches the draft, and its problem text is shown.
    if (const QString problem = templates_.RemoveGraphic(item ? item->text() : QString());
        !problem.isEmpty()) {
        tell(problem);
        return;
    }
    fillTemplates(selectedTemplate());
}
