/*
 * Builds the SMS window, switches it between editing and read-only, and copies each edit in its
 * controls into the held OrlixMessage. The constructor builds the controls, restores the placement
 * and applies the editable mode. SetMessage then loads a message: it clears every control, fills
 * the station sender and the directory names, and decides the final mode. While loading_ is set,
 * addressChanged and bodyChanged ignore control changes. With masking_ on, from_ and to_ keep the
 * real entries behind the masks that the boxes show. realText is the only way those real entries
 * reach the message.
 */
#include "messaging/frmsmsmessage.h"

#include "core/debuglog.h"
#include "core/dialogs/contactlookup.h"
#include "core/profile/cocsettings.h"
#include "core/profile/machinesettingskeys.h"
#include "core/program.h"
#include "messaging/emailrules.h"
#include "messaging/messagewindowcommands.h"
#include "messaging/smsrules.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/kvdirectory.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/mime/addresstext.h"
#include "platform/mime/mimemessage.h"
#include "platform/system/displaytext.h"
#include "platform/system/formhelper.h"
#include "platform/ui/fontconversion.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/multilinetextbox.h"
#include "platform/ui/toolbarcaptions.h"
#include "platform/ui/toolbarimages.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// Null when the station has no settings; each caller handles that case itself.
const cOCSettings* stationSettings() {
    return messagewindow::StationSettings();
}

// Missing settings count as sending allowed, so a window without station settings can still send.
bool smsSendEnabled() {
    const cOCSettings* settings = stationSettings();
    return settings == nullptr || settings->SMSSendEnabled();
}

// The name of the first directory contact with the number; "" for none or a failed look-up,
// which leaves the entry as it was.
QString directoryNameFor(const QString& number) {
    // Without a directory there is nothing to look up, so the entry stays as typed.
    KVDirectory* dir = messagewindow::Directory();
    if (dir == nullptr) {
        return {};
    }
    try {
        const KVDirectory::ContactList found = dir->FindContactsByPhoneNumber(number);
        // A null first contact is treated like no match.
        return found.isEmpty() || !found.first() ? QString() : found.first()->Name();
    } catch (...) {
        return {};
    }
}

// One entry of the main toolbar. applyEditable reads the tag: "edit" entries show only while
// editable, "notedit" entries only while read-only, and "" entries are left as they are. A key
// ending in "sep" becomes a separator.
struct MainButton {
    const char* key;
    const char* caption;
    const char* tag;               // "edit", "notedit" or ""
    const char* toolTip = nullptr; // the caption when none
};

// In toolbar order. "send", "reply" and "forward" hold the window's own buttons.
constexpr MainButton kMainButtons[] = {
    {"sendsep", "", "edit"},
    {"send", "", "edit"},
    {"replysep", "", "notedit"},
    {"reply", "", "notedit"},
    {"forward", "", "notedit"},
    {"savesep", "", "edit"},
    {"save", "Save", "edit"},
    {"printsep", "", "notedit"},
    {"print", "Print", ""},
    {"delete", "Delete", ""},
    {"foldersep", "", ""},
    {"copymessage", "Copy To", "", "Copy to Folder"},
    {"movemessage", "Move To", "", "Move to Folder"},
    {"editsep", "", ""},
    {"historysep", "", ""},
    {"history", "History", "", "Display this users recent activity history"},
    {"helpsep", "", ""},
    {"help", "Help!", ""},
};

// One action of the edit toolbar. Every action gets the "edit" tag, but its visibility follows the
// whole bar, not the tag.
struct EditTool {
    const char* key;
    const char* caption;
    const char* toolTip;
};

constexpr EditTool kEditTools[] = {
    {"undo", "Undo", "Undo last edit"}, {"redo", "Redo", "Redo last edit"}, {"cut", "Cut", "Cut"},
    {"copy", "Copy", "Copy"},           {"paste", "Paste", "Paste"},
};

// For example "printsep" is a separator key, while "print" is not.
bool isSeparatorKey(const QString& key) {
    return key.endsWith(QStringLiteral("sep"));
}

} // namespace

// The controls must exist before the Escape shortcut, the placement and the font can use them.
// SetEditable comes last, so the visibility rules run on the finished layout.
frmSMSMessage::frmSMSMessage(QWidget* owner) : QWidget(owner, Qt::Window) {
    // Closed by its close box it goes as well, so no count of windows ever sees it again.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(QString::fromUtf8(smsrules::kCaption));
    setMinimumSize(TwipsToPixels(6000), TwipsToPixels(2500));
    setMaximumHeight(TwipsToPixels(4000));
    // Wide enough for both toolbars side by side; a stored placement replaces it.
    resize(TwipsToPixels(10500), TwipsToPixels(3600));
    buildControls();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // Escape closes the window through closeSelf, the same path the toolbar commands take.
    connect(escape, &QShortcut::activated, this, [this] { closeSelf(); });
    restorePosition();
    // The body keeps Qt's default font unless the station settings hold a general font.
    if (const cOCSettings* settings = stationSettings(); settings && settings->GeneralFont()) {
        txtBody_->setFont(FontConversion::ToQFont(*settings->GeneralFont()));
    }
    txtBody_->SetText(QString());
    SetEditable(true);
}

frmSMSMessage::~frmSMSMessage() = default;

// Creates every child widget and connects it. The main bar's three push buttons are made first, so
// the button loop below can place them in toolbar order.
void frmSMSMessage::buildControls() {
    auto* outer = new QVBoxLayout(this);
    auto* bars = new QHBoxLayout;
    toolbarMain_ = new QToolBar(QStringLiteral("toolbarMain"), this);
    cmdSend_ = new QPushButton(QStringLiteral("&Send"), this);
    cmdReply_ = new QPushButton(QStringLiteral("&Reply"), this);
    cmdForward_ = new QPushButton(QStringLiteral("&Forward"), this);
    cmdReply_->setToolTip(QStringLiteral("Reply"));
    cmdForward_->setToolTip(QStringLiteral("Forward"));
    ImageList pictures;
    FillToolbarImages(pictures);
    // The push buttons take their pictures from the same list and keys as the toolbar actions.
    for (const auto& [key, button] : {std::pair{"send", cmdSend_}, std::pair{"reply", cmdReply_},
                                      std::pair{"forward", cmdForward_}}) {
        button->setIcon(QIcon(pictures.ListImages(QString::fromUtf8(key))));
    }
    // The main bar keeps its captions beside the pictures; the edit bar shows pictures only.
    toolbarMain_->setIconSize(QSize(16, 16));
    toolbarMain_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Each action's object name is its key, which ToolbarButton looks up. Its data is the tag that
    // applyEditable reads. For send, reply and forward, the names go on the widget actions that
    // hold the buttons, not on the buttons themselves.
    for (const MainButton& b : kMainButtons) {
        const QString key = QString::fromUtf8(b.key);
        QAction* action = nullptr;
        if (isSeparatorKey(key)) {
            action = toolbarMain_->addSeparator();
        } else if (key == QStringLiteral("send")) {
            action = toolbarMain_->addWidget(cmdSend_);
        } else if (key == QStringLiteral("reply")) {
            action = toolbarMain_->addWidget(cmdReply_);
        } else if (key == QStringLiteral("forward")) {
            action = toolbarMain_->addWidget(cmdForward_);
        } else {
            action = toolbarMain_->addAction(QString::fromUtf8(b.caption));
            action->setToolTip(QString::fromUtf8(b.toolTip ? b.toolTip : b.caption));
            action->setIcon(QIcon(pictures.ListImages(key)));
            // The key is captured by value, so each action passes its own key to DoToolbarCommand.
            connect(action, &QAction::triggered, this, [this, key] { DoToolbarCommand(key); });
        }
        action->setObjectName(key);
        action->setData(QString::fromUtf8(b.tag));
    }
    // Neither has anything to do in this window.
    for (const char* key : {"historysep", "history", "helpsep", "help"}) {
        // This runs after the loop because the lookup needs the object names. These entries are
        // tagged "", so applyEditable never shows them again.
        ToolbarButton(QString::fromUtf8(key))->setVisible(false);
    }
    ToolbarCaptions::FitToWidth(toolbarMain_);
    toolBarEdit_ = new QToolBar(QStringLiteral("toolBarEdit"), this);
    toolBarEdit_->setIconSize(QSize(16, 16));
    for (const EditTool& b : kEditTools) {
        const QString key = QString::fromUtf8(b.key);
        QAction* action = toolBarEdit_->addAction(QString::fromUtf8(b.caption));
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(b.toolTip));
        action->setIcon(QIcon(pictures.ListImages(key)));
        action->setData(QStringLiteral("edit"));
        connect(action, &QAction::triggered, this, [this, key] { DoToolbarCommand(key); });
    }
    // The main bar takes the room the edit bar leaves, so the width it gets, not the width its
    // buttons now ask for, decides whether their captions fit;
    // the edit bar's few pictures always show whole.
    toolBarEdit_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // With a stretch of 1, the main bar takes all the width the fixed edit bar leaves.
    bars->addWidget(toolbarMain_, 1);
    bars->setSpacing(0); // each bar keeps its own margin and handle
    bars->addWidget(toolBarEdit_);
    outer->addLayout(bars);

    auto* grid = new QGridLayout;
    // The caption and the chooser button share column 0, and the box sits in column 1. For From,
    // applyEditable shows either the chooser or the caption, never both.
    auto addressRow = [&](int row, const QString& caption, const QString& button, QLabel*& label,
                          QPushButton*& chooser, QLineEdit*& box) {
        label = new QLabel(caption, this);
        chooser = new QPushButton(button, this);
        box = new QLineEdit(this);
        auto* cell = new QHBoxLayout;
        cell->addWidget(label);
        cell->addWidget(chooser);
        grid->addLayout(cell, row, 0);
        grid->addWidget(box, row, 1);
    };
    addressRow(0, QStringLiteral("From:"), QStringLiteral("From..."), lblFromDesc_, cmdFrom_,
               ctlFrom_);
    addressRow(1, QStringLiteral("To:"), QStringLiteral("To..."), lblToDesc_, cmdTo_, ctlTo_);
    // The To box is placed again across columns 1 to 4, so it runs under the date and Personal
    // cells of row 0.
    grid->addWidget(ctlTo_, 1, 1, 1, 4);
    lblDateDesc_ = new QLabel(QStringLiteral("Sent Date:"), this);
    lblDate_ = new QLabel(this);
    // Plain text, so a date string is never read as rich text.
    lblDate_->setTextFormat(Qt::PlainText);
    picPersonal_ = new QLabel(QStringLiteral("Personal"), this);
    picPersonal_->setToolTip(
        QStringLiteral("This message is \"Personal\" and cannot be seen by other users"));
    grid->addWidget(lblDateDesc_, 0, 2);
    grid->addWidget(lblDate_, 0, 3);
    grid->addWidget(picPersonal_, 0, 4);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    // The sender is set only through the From menu, never by typing.
    ctlFrom_->setReadOnly(true);

    txtBody_ = new MultiLineTextBox(this);
    outer->addWidget(txtBody_, 1);

    mnuPopupFrom_ = new QMenu(this);
    // Both captions start empty; PrepareFromMenu fills them each time the menu pops up.
    mnuFromDefault_ = mnuPopupFrom_->addAction(QString());
    mnuFromPersonal_ = mnuPopupFrom_->addAction(QString());
    connect(mnuFromDefault_, &QAction::triggered, this, [this] { ChooseStationSender(); });
    connect(mnuFromPersonal_, &QAction::triggered, this, [this] { ChoosePersonalSender(); });

    connect(cmdSend_, &QPushButton::clicked, this, [this] { Send(); });
    connect(cmdReply_, &QPushButton::clicked, this, [this] { Answer(false); });
    connect(cmdForward_, &QPushButton::clicked, this, [this] { Answer(true); });
    connect(cmdFrom_, &QPushButton::clicked, this, [this] { showFromMenu(); });
    connect(cmdTo_, &QPushButton::clicked, this, [this] { AddRecipientFromDirectory(); });
    // Both boxes are filtered so eventFilter sees clicks on them. Each text change is reported
    // with its own box.
    for (QLineEdit* box : {ctlFrom_, ctlTo_}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box] { addressChanged(box); });
    }
    // A predicate reading editable_ is passed, not its current value.
    FormHelper::SelectAllTextOnFocus(txtBody_, [this] { return editable_; });
    connect(txtBody_, &QPlainTextEdit::textChanged, this, [this] { bodyChanged(); });
}

// Object names are the lower-case keys from kMainButtons, so any casing of the key matches. The
// result is null for an unknown key.
QAction* frmSMSMessage::ToolbarButton(const QString& key) const {
    return toolbarMain_->findChild<QAction*>(key.toLower(), Qt::FindDirectChildrenOnly);
}

QAction* frmSMSMessage::EditButton(const QString& key) const {
    return toolBarEdit_->findChild<QAction*>(key.toLower(), Qt::FindDirectChildrenOnly);
}

// editable_ keeps the result of emailrules::EffectiveEditable, which also takes whether the
// station may send, not the bare argument.
void frmSMSMessage::SetEditable(bool editable) {
    editable_ = emailrules::EffectiveEditable(editable, smsSendEnabled());
    applyEditable();
}

// Applies editable_, masking_ and the station's personal-address setting to every control. It runs
// again whenever any of these may have changed.
void frmSMSMessage::applyEditable() {
    const cOCSettings* settings = stationSettings();
    const bool canSend = smsSendEnabled();
    const bool personal = settings != nullptr && settings->EmailAllowPersonalAddresses();
    const emailrules::Visibility v = emailrules::VisibilityFor(editable_, canSend, personal);
    toolBarEdit_->setVisible(v.EditToolbar);
    for (QAction* action : toolbarMain_->actions()) {
        const QString tag = action->data().toString();
        if (tag == QStringLiteral("edit")) {
            action->setVisible(editable_);
        } else if (tag == QStringLiteral("notedit")) {
            action->setVisible(!editable_);
        }
    }
    // This comes after the tag loop, so v.Answers overrides the "notedit" tag for these two.
    ToolbarButton(QStringLiteral("reply"))->setVisible(v.Answers);
    ToolbarButton(QStringLiteral("forward"))->setVisible(v.Answers);
    // The From box always gets the button colour, because it is never typed into; only its frame
    // follows the mode.
    ctlFrom_->setFrame(editable_);
    QPalette face = ctlFrom_->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    ctlFrom_->setPalette(face);
    cmdFrom_->setVisible(v.FromChooser);
    lblFromDesc_->setVisible(!v.FromChooser);
    lblDate_->setVisible(v.Date);
    lblDateDesc_->setVisible(v.Date);
    // Masked numbers are never typed over: the box shows only the mask.
    const bool toWasReadOnly = ctlTo_->isReadOnly();
    // While masking, the To box stays read-only even when the window is editable, so a mask can
    // never be edited into the stored text.
    ctlTo_->setReadOnly(!editable_ || masking_);
    // ShownEntries formats differently for read-only boxes, so the text is reformatted only when
    // the read-only state flipped. Blocking signals keeps addressChanged from storing the
    // reformatted text as an edit.
    if (toWasReadOnly != ctlTo_->isReadOnly()) {
        // The same entries, shown as a box of that kind shows them: nothing was edited.
        const QSignalBlocker quiet(ctlTo_);
        ctlTo_->setText(smsrules::ShownEntries(
            mime::SplitAddressText(DisplayText::Cleaned(ctlTo_->text())), ctlTo_->isReadOnly()));
    }
    ctlTo_->setFrame(editable_);
    QPalette colours = ctlTo_->palette();
    colours.setColor(QPalette::Base, editable_ ? palette().color(QPalette::Base)
                                               : palette().color(QPalette::Button));
    ctlTo_->setPalette(colours);
    lblToDesc_->setVisible(v.AddressCaptions);
    cmdTo_->setVisible(v.AddressChoosers);
    txtBody_->SetLocked(!editable_);
    // The length limit applies only while the text can be edited.
    txtBody_->SetMaxLength(editable_ ? smsrules::kMaxLength : 0);
}

// Any box other than ctlFrom_ maps to to_.
frmSMSMessage::Addresses& frmSMSMessage::addressesOf(QLineEdit* box) {
    return box == ctlFrom_ ? from_ : to_;
}

// Replaces the box's entries with those of the given text. When masking, every entry becomes one
// mask and one group; for example, two loaded numbers give Shown = [mask] and Real = [[first,
// second]]. When not masking, directory names are filled in. namesFilled is only ever set, never
// cleared, so across both boxes it records whether either gained a name.
void frmSMSMessage::loadAddresses(QLineEdit* box, const QString& text, bool& namesFilled) {
    Addresses& addresses = addressesOf(box);
    addresses = {};
    if (masking_) {
        // An empty box shows no mask: it would make a missing recipient look present.
        const QStringList real = mime::SplitAddressText(text);
        if (!real.isEmpty()) {
            // An empty name is passed, so a loaded entry's mask carries no name.
            addresses.Shown += smsrules::MaskedEntry(QString());
            addresses.Real += real;
        }
    } else {
        const smsrules::FilledAddresses filled = smsrules::FillNames(text, directoryNameFor);
        addresses.Shown = filled.Entries;
        namesFilled = namesFilled || filled.NamesFilled;
        // The box text is set first because the message takes the filled names from the box
        // itself, after cleaning.
        showAddresses(box);
        if (filled.NamesFilled) {
            MimeMessage mime = message_->CDOMessage();
            if (box == ctlFrom_) {
                mime.SetFrom(DisplayText::Cleaned(box->text()));
            } else {
                mime.SetTo(DisplayText::Cleaned(box->text()));
            }
            message_->SetCDOMessage(mime);
        }
        return;
    }
    showAddresses(box);
}

// Signals are blocked so that showing entries never counts as an edit.
void frmSMSMessage::showAddresses(QLineEdit* box) {
    const QSignalBlocker quiet(box);
    box->setText(smsrules::ShownEntries(addressesOf(box).Shown, box->isReadOnly()));
}

// When masking, every group's entries are joined into one text. For example, Real [[a], [b, c]]
// gives the joined entries a, b, c.
QString frmSMSMessage::realText(QLineEdit* box) const {
    if (!masking_) {
        // What a box shows may carry the display rule's isolates: they are never stored.
        return DisplayText::Cleaned(box->text());
    }
    QStringList all;
    for (const QStringList& group : (box == ctlFrom_ ? from_ : to_).Real) {
        all += group;
    }
    return smsrules::JoinEntries(all);
}

// Loads a message, or a new empty SMS for a null one. Disconnecting first means the old message's
// MessageEdited no longer drives this window. loading_ stays set until the end, so the control
// changes below are not copied back into the message.
void frmSMSMessage::SetMessage(const std::shared_ptr<OrlixMessage>& message) {
    if (message_) {
        disconnect(message_.get(), nullptr, this, nullptr);
    }
    message_ = message;
    loading_ = true;
    // Starts in edit mode so the reset below runs on editable controls; the real mode is chosen
    // once the message is read.
    SetEditable(true);

    lblDate_->clear();
    from_ = {};
    to_ = {};
    showAddresses(ctlFrom_);
    showAddresses(ctlTo_);
    // These stay disabled for the whole load; print and delete are decided again at the end.
    for (const char* key : {"print", "delete", "save"}) {
        ToolbarButton(QString::fromUtf8(key))->setEnabled(false);
    }
    txtBody_->SetText(QString());
    picPersonal_->setVisible(false);

    if (!message_) {
        message_ = std::make_shared<OrlixMessage>();
        message_->SetKind(OrlixMessage::KindSms);
    }
    OrlixMessage& m = *message_;
    // Filling the sender and the names can change the message. The flag saved here is restored
    // below, so opening a message never leaves it marked edited by this method.
    const bool wasEdited = m.Edited();
    messagewindow::TakeOutOfQueue(m, "taking the SMS out of the Outbox queue");
    OrlixDatabase* db = messagewindow::Database();
    // A sent message shows its date. An unsent one without a sender gets the station's name and
    // SMS number, if StationSender gives any.
    if (m.SentDate().isValid()) {
        lblDate_->setText(m.SentDateText());
    } else if (db != nullptr && m.CDOMessage().From().isEmpty()) {
        const QString sender =
            smsrules::StationSender(db->StationName(), db->StationSMSPhoneNumber());
        if (!sender.isEmpty()) {
            MimeMessage mime = m.CDOMessage();
            mime.SetFrom(sender);
            m.SetCDOMessage(mime);
        }
    }
    bool namesFilled = false;
    // The mask setting is read at each load, so the window keeps the mode of the message it holds.
    masking_ = MachineSettingsKeys::MaskPhoneNumbers();
    loadAddresses(ctlFrom_, m.CDOMessage().From(), namesFilled);
    masking_ = MachineSettingsKeys::MaskPhoneNumbers();
    loadAddresses(ctlTo_, m.CDOMessage().To(), namesFilled);
    const QString text = m.CDOMessage().TextBody();
    // An empty body leaves the box as cleared above.
    if (!text.isEmpty()) {
        txtBody_->SetText(text);
    }
    picPersonal_->setVisible(m.PersonalOwner() != 0);
    // applyEditable runs in both branches, since masking_ may have changed since the last call.
    if (!emailrules::OpensEditable(m.SentDate(), m.Folder())) {
        SetEditable(false);
    } else {
        applyEditable();
    }
    // Delete works only on a message with a positive reference.
    ToolbarButton(QStringLiteral("delete"))->setEnabled(m.Reference() > 0);
    ToolbarButton(QStringLiteral("print"))->setEnabled(true);
    // Filled-in names are stored only for a message with a positive reference, and only when the
    // database is present.
    if (m.Reference() > 0 && namesFilled && db != nullptr) {
        // Never asked about: a row changed since it was read keeps the other computer's
        // version, and the names are filled again at the next opening.
        QString failure;
        if (db->StoreMessage(m, &failure) != StoreOutcome::Stored) {
            DebugLog(QStringLiteral("SMS window: the names filled in for message %1 were not "
                                    "stored: %2")
                         .arg(m.Reference())
                         .arg(failure));
        }
    }
    m.SetEdited(wasEdited);
    messageEdited(wasEdited);
    // The connection is made after the flag is restored. The edited state shown at this point
    // comes from the direct call above.
    connect(&m, &OrlixMessage::MessageEdited, this, &frmSMSMessage::messageEdited);
    loading_ = false;
}

void frmSMSMessage::messageEdited(bool edited) {
    messagewindow::ShowEditedState(ToolbarButton(QStringLiteral("save")),
                                   ToolbarButton(QStringLiteral("movemessage")), edited);
}

// The text from realText never contains the mask. The From or To field of the MIME message is
// replaced whole, and the message is marked edited.
void frmSMSMessage::addressChanged(QLineEdit* box) {
    if (loading_ || !message_) {
        return;
    }
    const QString text = realText(box);
    const bool from = box == ctlFrom_;
    message_->ChangeCDOMessage([&](MimeMessage& mime) {
        if (from) {
            mime.SetFrom(text);
        } else {
            mime.SetTo(text);
        }
    });
    message_->SetEdited(true);
}

// The same text serves as both subject and body.
void frmSMSMessage::bodyChanged() {
    if (loading_ || !message_) {
        return;
    }
    const QString text = txtBody_->Text();
    message_->ChangeCDOMessage([&](MimeMessage& mime) {
        mime.SetSubject(text);
        mime.SetTextBody(text);
    });
    message_->SetEdited(true);
}

// Only the first activation after opening, or after a close, moves the focus. An editable window
// with no recipient focuses To, otherwise the body.
bool frmSMSMessage::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        if (editable_) {
            if (ctlTo_->text().isEmpty()) {
                ctlTo_->setFocus();
            } else {
                txtBody_->setFocus();
            }
        } else if (txtBody_->isEnabled()) {
            txtBody_->setFocus();
        }
    }
    return QWidget::event(event);
}

// A release on a read-only box becomes a character position for ClickAddress. The event is still
// passed on.
bool frmSMSMessage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QLineEdit* box : {ctlFrom_, ctlTo_}) {
            if (watched == box && box->isReadOnly()) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                ClickAddress(box, box->cursorPositionAt(mouse->position().toPoint()));
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// From answers in any mode, To only while read-only. A position outside every entry gives null.
QWidget* frmSMSMessage::ClickAddress(QLineEdit* box, int position) {
    if (box != ctlFrom_ && (box != ctlTo_ || editable_)) {
        return nullptr;
    }
    const int index = smsrules::EntryIndexAt(box->text(), position);
    if (index < 0) {
        return nullptr;
    }
    QString entry;
    if (masking_) {
        // The real entry behind the mask; the first of several loaded ones.
        entry = addressesOf(box).Real.value(index).value(0);
    } else {
        entry = mime::SplitAddressText(DisplayText::Cleaned(box->text())).value(index);
    }
    if (entry.isEmpty()) {
        return nullptr;
    }
    // The entry is split into a name and a number for FindContactByPhone.
    return messagewindow::Raised(
        FindContactByPhone(smsrules::NameOfEntry(entry), mime::AddressOfEntry(entry), nullptr));
}

void frmSMSMessage::PrepareFromMenu() {
    messagewindow::PrepareFromMenu(mnuFromDefault_, mnuFromPersonal_);
}

void frmSMSMessage::showFromMenu() {
    PrepareFromMenu();
    // The menu opens at the top right corner of the From button.
    mnuPopupFrom_->popup(cmdFrom_->mapToGlobal(QPoint(cmdFrom_->width(), 0)));
}

// Replaces the sender with one entry, or with none for an empty address. addressChanged then
// writes it to the message, unless a load is under way.
void frmSMSMessage::setSender(const QString& name, const QString& address) {
    Addresses& sender = from_;
    sender = {};
    if (!address.isEmpty()) {
        const QString entry = mime::ComposeAddressEntry(name, address);
        if (masking_) {
            sender.Shown += smsrules::MaskedEntry(name);
            sender.Real += QStringList{entry};
        } else {
            sender.Shown += entry;
        }
    }
    showAddresses(ctlFrom_);
    addressChanged(ctlFrom_);
}

// A personal owner of 0 is what picPersonal_ shows as not personal.
void frmSMSMessage::ChooseStationSender() {
    const cOCSettings* settings = stationSettings();
    if (settings == nullptr) {
        return;
    }
    setSender(settings->EmailName(), settings->EmailAddress());
    if (message_) {
        message_->SetPersonalOwner(0);
    }
}

// The sender's address is the user's first email. The message becomes personal only when there is
// such an address.
void frmSMSMessage::ChoosePersonalSender() {
    KVDirectory* dir = messagewindow::Directory();
    const auto user = dir ? dir->CurrentUser() : nullptr;
    if (!user) {
        return;
    }
    const QString address = emailrules::FirstEmail(user->Email1(), user->Email2(), user->Email3());
    setSender(user->Name(), address);
    if (!address.isEmpty() && message_) {
        message_->SetPersonalOwner(user->Reference());
    }
}

// The chosen contact's number comes from FirstPhoneNumber over its mobile and two phone numbers. A
// contact with none of them gets only the message box. When masking, the contact is added as one
// more mask with one real entry behind it.
void frmSMSMessage::AddRecipientFromDirectory() {
    const auto contact = messagewindow::ChooseContact(this);
    if (!contact) {
        return;
    }
    const QString number = smsrules::FirstPhoneNumber(
        contact->MobileNumber(), contact->PhoneNumber1(), contact->PhoneNumber2());
    if (number.isEmpty()) {
        MsgBox(contact->Name() + QString::fromUtf8(smsrules::kNoPhoneSuffix), MsgIcon::Exclamation,
               MsgButtons::OK, 0, this);
        return;
    }
    const QString entry = mime::ComposeAddressEntry(contact->Name(), number);
    if (masking_) {
        to_.Shown += smsrules::MaskedEntry(contact->Name());
        to_.Real += QStringList{entry};
    } else {
        // What was typed stays; the chosen contact follows it.
        to_.Shown = mime::SplitAddressText(DisplayText::Cleaned(ctlTo_->text()));
        to_.Shown += entry;
    }
    showAddresses(ctlTo_);
    addressChanged(ctlTo_);
}
