/*
 * Builds a non-modal window for editing one directory contact. It holds a toolbar made from a
 * fixed button table, a uContact control that edits the DirectoryContact, two message and prize
 * lists in group boxes that start hidden, and OK and Cancel buttons. Toolbar actions reach
 * ToolbarCommand by key. Saving goes through SaveDetails, which checks the fields, applies the
 * ContactSaveRules for the logged-in user, then stores through StoreContactAsking. Every close
 * passes through askToClose unless the closing_ flag is already set, and layOut places everything
 * in twips through ContactWindowLayout on each resize.
 */
#include "contacts/frmcontact.h"

#include "contacts/addresslabelprinter.h"
#include "contacts/contactsaverules.h"
#include "contacts/contactwindowlayout.h"
#include "core/debuglog.h"
#include "core/dialogs/contacthistory.h"
#include "core/profile/recentlists.h"
#include "core/program.h"
#include "core/storequestions.h"
#include "platform/directory/contactstoreasking.h"
#include "platform/directory/controls/ucontact.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/kvdirectory.h"
#include "platform/system/graphicsrenderer.h"
#include "platform/system/renderer.h"
#include "platform/ui/backcolour.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/listview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/savequestions.h"
#include "platform/ui/toolbarcaptions.h"
#include "platform/ui/toolbarimages.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QToolBar>

namespace {

// Read afresh on each call, and may be nullptr; every caller below tests the result instead of
// keeping it.
KVDirectory* directory() {
    return Program::Instance().Directory();
}

// One toolbar entry. The key names the action in buttons_, its picture in the image list and its
// command in ToolbarCommand.
struct ButtonSpec {
    const char* key;
    const char* tip; // empty for a separator
};
// The order here is the order on the toolbar. Separator entries are stored in buttons_ under their
// own keys as well, so their keys must differ from the real ones.
constexpr ButtonSpec kButtons[] = {
    {"new", "Create a new Contact"},
    {"save", "Save"},
    {"printsep", ""},
    {"print", "Print"},
    {"printaddress", "Print Address Labels"},
    {"undosep", ""},
    {"undo", "Undo last edit"},
    {"cut", "Cut"},
    {"copy", "Copy"},
    {"paste", "Paste"},
    {"delete", "Delete"},
    {"historysep", ""},
    {"history", "Display this users recent activity history"},
    {"helpsep", ""},
    {"help", "Help!"},
};

// Capitalises the first letter of the key, so "new" gives "New"; "printaddress" is the one key
// given a different word, "Labels".
QString caption(const char* key) {
    const QString text = QString::fromLatin1(key);
    if (text == QStringLiteral("printaddress")) {
        return QStringLiteral("Labels");
    }
    return text.left(1).toUpper() + text.mid(1);
}

// Sums the widths in twips of every column except the fill column, e.g. columns of 1000 and 2000
// twips plus the fill column give 3000. A list with no columns gives -1, so it can be told apart
// from a sum of zero.
int otherColumnsWidth(const ListView* list, const QString& fillKey) {
    if (list->ColumnHeaderCount() == 0) {
        return -1;
    }
    int sum = 0;
    for (int i = 0; i < list->ColumnHeaderCount(); ++i) {
        if (list->ColumnKey(i) != fillKey) {
            sum += list->ColumnWidthTwips(i);
        }
    }
    return sum;
}

// Converts each of the four twip values to pixels on its own.
void place(QWidget* widget, const ContactWindowLayout::Rect& r) {
    widget->setGeometry(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
                        TwipsToPixels(r.height));
}

} // namespace

frmContact::frmContact(QWidget* owner) : QDialog(owner) {
    // Closing deletes the window, which is why the destructor has to detach the list viewports'
    // event filters.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Contact"));
    // build() must run before the size limits and layOut, because layOut reads the toolbar, the
    // contact control and the lists that build() creates.
    build();
    // Esc closes from wherever the focus is, through the close question; the key goes no
    // further.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // close() rather than reject(), so the close goes through closeEvent, where askToClose can
    // still cancel it.
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    setMinimumSize(TwipsToPixels(ContactWindowLayout::kMinWidth),
                   TwipsToPixels(ContactWindowLayout::kMinHeight));
    setMaximumSize(TwipsToPixels(ContactWindowLayout::kMaxWidth),
                   TwipsToPixels(ContactWindowLayout::kMaxHeight));
    resize(minimumSize());
    // The first layout is done directly here, so that it does not wait for a resize event.
    layOut();
}

frmContact::~frmContact() {
    // The lists go with the window's children, after this: no filtering while they go.
    for (ListView* list : {lvwContactMessages_, lvwContactPrizes_}) {
        list->viewport()->removeEventFilter(this);
    }
}

void frmContact::build() {
    // The colour is read once and given to both the window and the contact control, so the two
    // match.
    const QColor back = GraphicsRenderer().WindowBackColour();
    PaintBackColour(this, back);

    toolbarMain_ = new QToolBar(QStringLiteral("toolbarMain"), this);
    toolbarMain_->setObjectName(QStringLiteral("toolbarMain"));
    toolbarMain_->setIconSize(QSize(16, 16));
    toolbarMain_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ImageList pictures;
    // The pictures are looked up by each button's key.
    FillToolbarImages(pictures);
    for (const ButtonSpec& b : kButtons) {
        const QString key = QString::fromLatin1(b.key);
        // A blank tip marks a separator. Its action is still kept in buttons_, but it gets no icon
        // and no command.
        QAction* action =
            *b.tip == '\0' ? toolbarMain_->addSeparator() : toolbarMain_->addAction(caption(b.key));
        action->setObjectName(key);
        action->setToolTip(QString::fromLatin1(b.tip));
        buttons_.insert(key, action);
        if (*b.tip != '\0') {
            action->setIcon(QIcon(pictures.ListImages(key)));
            // The key is captured by value, so each action sends its own key to ToolbarCommand.
            connect(action, &QAction::triggered, this, [this, key] { ToolbarCommand(key); });
        }
    }
    // At the window's opening size the captions do not fit: the pictures show alone, so that
    // no button goes behind the extension button.
    ToolbarCaptions::FitToWidth(toolbarMain_);
    // Nothing in this window prints, undoes or helps; the directory keeps no history.
    for (const char* key : {"print", "undo", "help", "history", "save"}) {
        // Save is off only until the contact control reports its edit state, and history only
        // until it reports a non-empty history; both handlers are below.
        buttons_.value(QString::fromLatin1(key))->setEnabled(false);
    }
    // Label printing is offered only where a label printer is present. This is checked once, when
    // the window is built.
    buttons_.value(QStringLiteral("printaddress"))->setEnabled(HasAddressLabelPrinter());

    // Two one-pixel rules under the toolbar; layOut sets their tops.
    lineDark_ = new QFrame(this);
    lineDark_->setFrameShape(QFrame::HLine);
    lineDark_->setFrameShadow(QFrame::Sunken);
    lineLight_ = new QFrame(this);
    lineLight_->setFrameShape(QFrame::HLine);
    lineLight_->setFrameShadow(QFrame::Plain);

    ctlContact_ = new uContact(this);
    ctlContact_->setObjectName(QStringLiteral("ctlContact"));
    ctlContact_->SetBackColour(back);
    ctlContact_->SetDirectory(directory());
    // layOut reads this position back as contactTop, so it must be set before the first layOut. It
    // is the toolbar's height plus 90 twips.
    ctlContact_->move(TwipsToPixels(60), toolbarMain_->sizeHint().height() + TwipsToPixels(90));
    AddContactHistoryTabs(ctlContact_);

    // Makes one hidden group box with its list. The list pointer is written back through the
    // reference, and the list's viewport is filtered by this window until the destructor removes
    // the filter.
    const auto frame = [this](const QString& title, ListView*& list, const char* name) {
        auto* box = new QGroupBox(title, this);
        list = new ListView(box);
        list->setObjectName(QString::fromLatin1(name));
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->viewport()->installEventFilter(this);
        box->hide();
        return box;
    };
    fraContactMessages_ =
        frame(QStringLiteral("Messages:"), lvwContactMessages_, "lvwContactMessages");
    fraContactPrizes_ = frame(QStringLiteral("Prizes:"), lvwContactPrizes_, "lvwContactPrizes");
    // The columns exist before the first layOut, so otherColumnsWidth has something to sum.
    SetupContactMessagesColumns(lvwContactMessages_);
    SetupContactPrizesColumns(lvwContactPrizes_);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    // OK is the default button, so Enter saves. Cancel is kept from becoming the default when it
    // has focus.
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setAutoDefault(false);
    // closing_ is set only after a successful save, so the close that follows does not ask about
    // changes just stored. A failed save leaves the window open.
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        if (SaveDetails()) {
            closing_ = true;
            close();
        }
    });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { close(); });

    // Overrides the disabling of save in build, following the control's edit state from here on.
    connect(ctlContact_, &uContact::EditStateChanged, this,
            [this](bool enabled) { buttons_.value(QStringLiteral("save"))->setEnabled(enabled); });
    connect(ctlContact_, &uContact::HistoryChanged, this, [this](const QString& text) {
        buttons_.value(QStringLiteral("history"))->setEnabled(!text.isEmpty());
    });
    connect(ctlContact_, &uContact::TabChanged, this, &frmContact::tabChanged);
    // Rights are applied again on every login and logout, so the buttons follow whoever is logged
    // in.
    if (KVDirectory* dir = directory()) {
        connect(dir, &KVDirectory::ContactLogin, this, &frmContact::applyRights);
        connect(dir, &KVDirectory::ContactLogout, this, &frmContact::applyRights);
    }
    // Applied once now, for whoever is logged in when the window opens.
    applyRights();
}

// New, cut and paste need a logged-in user whose directory rights allow saving contacts. With no
// directory or no user, all three are off; copy and delete are not touched.
void frmContact::applyRights() {
    const KVDirectory* dir = directory();
    const auto user = dir != nullptr ? dir->CurrentUser() : nullptr;
    const bool canSave = user && user->DirectoryRights().CanSaveContacts();
    for (const char* key : {"new", "cut", "paste"}) {
        buttons_.value(QString::fromLatin1(key))->setEnabled(canSave);
    }
}

std::shared_ptr<DirectoryContact> frmContact::Contact() const {
    return ctlContact_->Contact();
}

void frmContact::SetContact(const std::shared_ptr<DirectoryContact>& contact) {
    ctlContact_->SetContact(contact);
    // The lists show the contact now shown, never the one before it.
    tabChanged(ctlContact_->CurrentTab());
}

// Returns true only when the contact was stored. The fields are checked first, with messages
// because of the true argument. Then a user is required, the edits are copied into the contact,
// and the save rules are applied before the store. Only a stored contact joins the recent list.
bool frmContact::SaveDetails() {
    using namespace ContactSaveRules;
    if (!ctlContact_->CheckDetails(true)) {
        return false;
    }
    KVDirectory* dir = directory();
    const auto user = dir != nullptr ? dir->CurrentUser() : nullptr;
    if (!user) {
        MsgBox(NotLoggedInText(), MsgIcon::Exclamation, MsgButtons::OK, 0, this);
        return false;
    }
    // The edits reach the DirectoryContact only after CheckDetails has passed and a user is known.
    ctlContact_->StoreEdits();
    const auto contact = ctlContact_->Contact();
    if (!contact) {
        return false;
    }
    // The rules compare the user and their rights with the contact's owner and login name. An
    // empty refusal means the save may go on.
    const Verdict verdict = Check(user->Reference(), user->DirectoryRights(),
                                  contact->OwnerReference(), contact->LoginName());
    if (!verdict.refusal.isEmpty()) {
        MsgBox(verdict.refusal, MsgIcon::Exclamation, MsgButtons::OK, 0, this);
        return false;
    }
    // Only a warning: the save still goes ahead.
    if (verdict.warnUsers) {
        MsgBox(NoUsersRightText(), MsgIcon::Exclamation, MsgButtons::OK, 0, this);
    }
    if (!store(*dir, contact)) {
        return false;
    }
    AddContactToMRU(dir, contact->Reference());
    // Saving your own record brings an extra notice after the store.
    if (contact->Reference() == user->Reference()) {
        MsgBox(OwnRecordText(), MsgIcon::Information, MsgButtons::OK, 0, this);
    }
    return true;
}

// Returns true only for Stored. The question names the contact as a User when it has a login name,
// otherwise as a Contact, always with the trimmed name.
bool frmContact::store(KVDirectory& dir, const std::shared_ptr<DirectoryContact>& contact) {
    using StoreQuestions::Named;
    const QString item =
        Named(contact->LoginName().isEmpty() ? QStringLiteral("Contact") : QStringLiteral("User"),
              contact->Name().trimmed());
    qint32 reference = contact->Reference();
    const ContactStoreAsked asked = StoreContactAsking(dir, reference, contact, item, this);
    const QString& refusal = asked.refusal;
    switch (asked.ended) {
    case SaveQuestions::AskedStore::Stored:
        return true;
    // The stored version replaces what is on screen. The save still returns false, so OK leaves
    // the window open.
    case SaveQuestions::AskedStore::ShowTheirs:
        if (asked.theirs) {
            SetContact(asked.theirs);
        }
        return false;
    // The user chose to keep editing. Nothing was stored.
    case SaveQuestions::AskedStore::KeptEdits:
        return false;
    case SaveQuestions::AskedStore::Failed:
        // A failure is written to the debug log with the refusal text and is also shown to the
        // user.
        DebugLog(QStringLiteral("Contact window: the directory did not store '%1': %2")
                     .arg(contact->Name(), refusal));
        MsgBox(StoreQuestions::CouldNotBeSaved(
                   Named(QStringLiteral("Contact"), contact->Name().trimmed()), refusal),
               MsgIcon::Exclamation, MsgButtons::OK, 0, this);
        return false;
    }
    // Reached only for an ending not listed in the switch.
    return false;
}

void frmContact::ToolbarCommand(const QString& key) {
    // Keys are compared in lower case. Any key not listed here, such as print, undo, history, help
    // or a separator, does nothing.
    const QString k = key.toLower();
    if (k == QStringLiteral("new")) {
        newContact();
    } else if (k == QStringLiteral("save")) {
        SaveDetails();
    } else if (k == QStringLiteral("printaddress")) {
        printAddress();
    } else if (k == QStringLiteral("cut")) {
        ctlContact_->EditCut();
    } else if (k == QStringLiteral("copy")) {
        ctlContact_->EditCopy();
    } else if (k == QStringLiteral("paste")) {
        ctlContact_->EditPaste();
    } else if (k == QStringLiteral("delete")) {
        ctlContact_->EditDelete();
    }
}

void frmContact::newContact() {
    KVDirectory* dir = directory();
    if (dir == nullptr) {
        return;
    }
    // Replacing the contact silently would lose what was typed: the closing question first.
    if (!askToClose()) {
        return;
    }
    // SetContact also re-reads the current tab, so the lists follow the new contact.
    SetContact(dir->CreateContact(0));
}

void frmContact::printAddress() {
    const auto contact = ctlContact_->Contact();
    if (!contact) {
        return;
    }
    // Printing takes the typed fields but never marks the contact changed.
    const bool modified = contact->Modified();
    ctlContact_->StoreEdits();
    contact->SetModified(modified);
    const QString text = ContactSaveRules::LabelText(*contact);
    // An empty label text stops here with the no-address message, so no blank label is printed.
    if (text.isEmpty()) {
        MsgBox(ContactSaveRules::NoAddressText(), MsgIcon::Exclamation, MsgButtons::OK, 0, this);
        return;
    }
    PrintAddressLabels(text, true, nullptr);
}

// True means the caller may go on. closing_ skips the question once a close is under way or OK has
// saved. Yes returns the save's result, so a failed save keeps the window open. Cancel, or any
// other answer, returns false.
bool frmContact::askToClose() {
    if (closing_ || !ctlContact_->ContactChanged()) {
        return true;
    }
    // The question names the contact as the user sees it, edits not yet stored included.
    switch (MsgBox(ContactSaveRules::CloseQuestion(ctlContact_->EditedName()), MsgIcon::Exclamation,
                   MsgButtons::YesNoCancel, 0, this)) {
    case MsgResult::Yes:
        return SaveDetails();
    case MsgResult::No:
        return true;
    default:
        return false;
    }
}

// Rejection from QDialog is turned into close(), so the unsaved-changes question is never
// bypassed.
void frmContact::reject() {
    close();
}

void frmContact::closeEvent(QCloseEvent* event) {
    if (!askToClose()) {
        event->ignore();
        return;
    }
    // Set before the base handler, so any askToClose reached later in this close returns true
    // without asking again.
    closing_ = true;
    // Not QDialog's: it would call reject(), which comes back here.
    QWidget::closeEvent(event);
}

void frmContact::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut();
}

void frmContact::layOut() {
    // Does nothing when the window is minimised, or when called before build has made the contact
    // control.
    if (isMinimized() || ctlContact_ == nullptr) {
        return;
    }
    // Window sizes are in pixels, while ContactWindowLayout works in twips.
    const auto twips = [](int pixels) { return static_cast<qint32>(PixelsToTwips(pixels)); };
    const int toolbarHeight = toolbarMain_->sizeHint().height();
    toolbarMain_->setGeometry(0, 0, width(), toolbarHeight);
    ContactWindowLayout::Input in;
    in.width = twips(width());
    in.height = twips(height());
    in.toolbarTop = 0;
    in.toolbarHeight = twips(toolbarHeight);
    // Fixed OK and Cancel sizes, in twips.
    in.okWidth = 1215;
    in.okHeight = 375;
    in.cancelWidth = 1215;
    in.cancelHeight = 375;
    in.contactTop = twips(ctlContact_->y());
    in.messagesOtherColumns =
        otherColumnsWidth(lvwContactMessages_, ContactHistory::MessagesFillColumnKey());
    in.prizesOtherColumns =
        otherColumnsWidth(lvwContactPrizes_, ContactHistory::PrizesFillColumnKey());
    // The page is read from the control once it has its new size.
    const auto first = ContactWindowLayout::Compute(in);
    place(ctlContact_, first.contact);
    in.pageLeft = ctlContact_->TabAreaLeft();
    in.pageTop = ctlContact_->TabAreaTop();
    in.pageWidth = ctlContact_->TabAreaWidth();
    in.pageHeight = ctlContact_->TabAreaHeight();
    const auto out = ContactWindowLayout::Compute(in);

    // Each rule is one pixel high and spans the full width at any window size.
    lineDark_->setGeometry(0, TwipsToPixels(out.lineDarkTop), width(), 1);
    lineLight_->setGeometry(0, TwipsToPixels(out.lineLightTop), width(), 1);
    place(cmdOK_, out.ok);
    place(cmdCancel_, out.cancel);
    // Both frames get the same rectangle, and so do both lists below, so they lie on top of one
    // another.
    for (QGroupBox* frame : {fraContactMessages_, fraContactPrizes_}) {
        place(frame, out.frame);
    }
    place(lvwContactMessages_, out.list);
    place(lvwContactPrizes_, out.list);
    // Sets only the fill column. Nothing changes when the width is negative or the list has no
    // column with that key.
    const auto fill = [](ListView* list, const QString& key, qint32 width) {
        const int column = list->ColumnIndexOfKey(key);
        if (width >= 0 && column >= 0) {
            list->SetColumnWidthTwips(column, width);
        }
    };
    fill(lvwContactMessages_, ContactHistory::MessagesFillColumnKey(), out.messagesFillWidth);
    fill(lvwContactPrizes_, ContactHistory::PrizesFillColumnKey(), out.prizesFillWidth);
}
