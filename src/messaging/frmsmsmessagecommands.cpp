// The SMS window's saving, sending, answering, toolbar commands, closing and placement.
#include "messaging/frmsmsmessage.h"

#include "core/printing/templateprinting.h"
#include "core/program.h"
#include "messaging/emailrules.h"
#include "messaging/messagewindowcommands.h"
#include "messaging/smsrules.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/kvdirectory.h"
#include "platform/directory/usersettings.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/multilinetextbox.h"
#include "platform/ui/twips.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>

#include <limits>

namespace {

// Converts a pixel rectangle to twips, truncating each value to an int.
emailrules::TwipsRect twipsOf(const QRect& pixels) {
    return {static_cast<int>(PixelsToTwips(pixels.x())),
            static_cast<int>(PixelsToTwips(pixels.y())),
            static_cast<int>(PixelsToTwips(pixels.width())),
            static_cast<int>(PixelsToTwips(pixels.height()))};
}

} // namespace

void frmSMSMessage::SetMessageListHooks(std::function<qint32()> currentFolder,
                                        std::function<void()> refresh) {
    messagewindow::SetMessageListHooks(std::move(currentFolder), std::move(refresh));
}

// The QPointer skips the load if the window was deleted before the other computer's version
// arrives.
std::function<void(std::shared_ptr<OrlixMessage>)> frmSMSMessage::showOtherVersion() {
    return [window = QPointer<frmSMSMessage>(this)](std::shared_ptr<OrlixMessage> theirs) {
        if (window) {
            window->SetMessage(theirs);
        }
    };
}

// held keeps the message alive and unchanged for Save, even if the callback's SetMessage replaces
// message_ while saving.
bool frmSMSMessage::SaveDetails() {
    // Held here: the other computer's version, when shown, takes the window's place.
    const std::shared_ptr<OrlixMessage> held = message_;
    return held && messagewindow::Save(*held, this, showOtherVersion());
}

// Sends only from an editable window that has a message. Recipients are checked on the real
// entries, so masks never count. The folder is read before queueing, so the list is refreshed for
// both the old and the new folder.
void frmSMSMessage::Send() {
    if (!message_ || !editable_) {
        return;
    }
    const qint32 oldFolder = message_->Folder();
    switch (smsrules::CheckSend(realText(ctlTo_), txtBody_->Text())) {
    case smsrules::SendCheck::NoRecipient:
        MsgBox(QString::fromUtf8(emailrules::kNoRecipientText), MsgIcon::Exclamation,
               MsgButtons::OK, 0, this);
        return;
    case smsrules::SendCheck::NoText:
        MsgBox(QString::fromUtf8(smsrules::kNoTextText), MsgIcon::Exclamation, MsgButtons::OK, 0,
               this);
        return;
    case smsrules::SendCheck::Go:
        break;
    }
    const std::shared_ptr<OrlixMessage> held = message_;
    if (!messagewindow::QueueAndStore(*held, this, showOtherVersion())) {
        return;
    }
    // Marked unedited before closing, because the send already stored it.
    messagewindow::RefreshListShowing(oldFolder, message_->Folder());
    message_->SetEdited(false);
    closeSelf();
}

void frmSMSMessage::Answer(bool forward) {
    if (message_) {
        messagewindow::OpenAnswerInstead(this, smsrules::MakeAnswer(*message_, forward));
    }
}

// Message commands work from any focus. The edit tools act only while the body has the focus.
void frmSMSMessage::DoToolbarCommand(const QString& key) {
    const QString k = key.toLower();
    if (k == QStringLiteral("save")) {
        SaveDetails();
    } else if (k == QStringLiteral("print")) {
        if (message_) {
            PrintMessageFromTemplate(message_.get(), this);
        }
    } else if (k == QStringLiteral("delete")) {
        deleteMessage();
    } else if (k == QStringLiteral("movemessage")) {
        moveOrCopy(true);
    } else if (k == QStringLiteral("copymessage")) {
        moveOrCopy(false);
    } else if (focusWidget() != txtBody_) {
        // The editing tools act on the text box only.
    } else if (k == QStringLiteral("undo")) {
        // Undo runs only when the body's document has something to undo.
        if (txtBody_->document()->isUndoAvailable()) {
            txtBody_->undo();
        }
    } else if (k == QStringLiteral("cut")) {
        txtBody_->cut();
    } else if (k == QStringLiteral("copy")) {
        txtBody_->copy();
    } else if (k == QStringLiteral("paste")) {
        txtBody_->paste();
    }
    // "redo" and the place holders do nothing here.
}

void frmSMSMessage::deleteMessage() {
    if (message_ && messagewindow::Delete(*message_, this)) {
        closeSelf();
    }
}

void frmSMSMessage::moveOrCopy(bool move) {
    if (message_ && messagewindow::MoveOrCopy(*message_, move, this)) {
        closeSelf();
    }
}

void frmSMSMessage::closeSelf() {
    messagewindow::CloseSelf(this);
}

// If MayClose refuses, for example when a save fails, the close is ignored and nothing else
// changes. On an accepted close, activated_ is reset so the next showing places the focus again,
// and the placement is saved.
void frmSMSMessage::closeEvent(QCloseEvent* event) {
    if (!messagewindow::MayClose(message_.get(), editable_, this,
                                 [this] { return SaveDetails(); })) {
        event->ignore();
        return;
    }
    event->accept();
    activated_ = false;
    saveWindowPosition();
}

// The stored placement is the current user's inner rectangle in twips. Only a placement that was
// read is written back, after PlaceOnScreen has moved it onto the screen.
void frmSMSMessage::restorePosition() {
    KVDirectory* dir = messagewindow::Directory();
    const auto user = dir ? dir->CurrentUser() : nullptr;
    std::optional<emailrules::TwipsRect> last;
    if (user) {
        last = smsrules::ParsePlacementText(
            user->Settings()
                .GetSetting(QString::fromUtf8(smsrules::kPositionSetting), QString())
                .toString());
    }
    std::optional<QRect> lastInner;
    if (last) {
        lastInner = QRect(TwipsToPixels(last->Left), TwipsToPixels(last->Top),
                          TwipsToPixels(last->Width), TwipsToPixels(last->Height));
    }
    // Inner areas throughout, so that the frame is counted once; a window with no stored
    // position opens on the screen as well, and stores nothing yet.
    setGeometry(messagewindow::PlaceOnScreen(lastInner, lastInner ? lastInner->size() : size()));
    if (last) {
        saveWindowPosition();
    }
}

// geometry() is the inner area, the same kind of rectangle that restorePosition reads.
void frmSMSMessage::saveWindowPosition() {
    KVDirectory* dir = messagewindow::Directory();
    const auto user = dir ? dir->CurrentUser() : nullptr;
    if (!user) {
        return;
    }
    const QRect placed = geometry();
    user->Settings().SaveSetting(QString::fromUtf8(smsrules::kPositionSetting),
                                 smsrules::PlacementText(twipsOf(placed)), QString());
}
