/*
 * Carries out the commands that the e-mail and SMS windows share. Each command looks up the
 * current Program's database, directory or settings when it needs them, because every box or
 * chooser it shows runs events that can change or remove those services. Save and QueueAndStore
 * both go through storeAsking, which wraps SaveQuestions::StoreAsking with three callbacks: store,
 * overwrite and store as new. showTheirs then hands the other computer's version to the window as
 * the last step. After a move, the main list is refreshed through two hooks held in function-local
 * statics that SetMessageListHooks fills. Window placement converts pixels to twips, lets
 * emailrules decide, and converts the result back.
 */
#include "messaging/messagewindowcommands.h"

#include "core/debuglog.h"
#include "core/dialogs/frmchoosecategorytree.h"
#include "core/dialogs/frmchoosecontact.h"
#include "core/errorreport.h"
#include "core/profile/cocsettings.h"
#include "core/profile/recentlists.h"
#include "core/program.h"
#include "core/storequestions.h"
#include "core/windows/windowopeners.h"
#include "messaging/emailrules.h"
#include "messaging/smsrules.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/kvdirectory.h"
#include "platform/messagesdb/orlixcategorytree.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/ui/forms.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/savequestions.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace messagewindow {
namespace {

// A function-local static, so the hook is built on first use whatever the order of static
// initialization, and one hook serves every window.
std::function<qint32()>& listFolderHook() {
    static std::function<qint32()> hook;
    return hook;
}

std::function<void()>& listRefreshHook() {
    static std::function<void()> hook;
    return hook;
}

// Always an OK-only exclamation box; the text is read as UTF-8.
void exclaim(const char* text, QWidget* owner) {
    MsgBox(QString::fromUtf8(text), MsgIcon::Exclamation, MsgButtons::OK, 0, owner);
}

} // namespace

namespace {
// Each field is converted and rounded on its own, so a width of 1 pixel becomes a whole number of
// twips.
emailrules::TwipsRect ToTwips(const QRect& r) {
    return {qRound(PixelsToTwips(r.x())), qRound(PixelsToTwips(r.y())),
            qRound(PixelsToTwips(r.width())), qRound(PixelsToTwips(r.height()))};
}
} // namespace

QRect PlaceOnScreen(const std::optional<QRect>& last, const QSize& size) {
    Program* program = Program::Current();
    QWidget* main = program ? program->MainWindow() : nullptr;
    const QScreen* screen =
        main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a fixed area stands in for the available geometry.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
    // Without a main window, the screen area acts as the frame, and the margins keep their default
    // value.
    const QRect mainFrame = main ? main->frameGeometry() : area;
    emailrules::TwipsMargins margins;
    if (main) {
        const QRect inner = main->geometry();
        // Each margin is the distance from the frame's edge to the inner area on that side. For
        // example, a frame left of 100 and an inner left of 108 give 8 pixels, which are then
        // converted to twips.
        margins = {qRound(PixelsToTwips(inner.left() - mainFrame.left())),
                   qRound(PixelsToTwips(inner.top() - mainFrame.top())),
                   qRound(PixelsToTwips(mainFrame.right() - inner.right())),
                   qRound(PixelsToTwips(mainFrame.bottom() - inner.bottom()))};
    }
    std::optional<emailrules::TwipsRect> lastTwips;
    if (last) {
        lastTwips = ToTwips(*last);
    }
    // The size is passed as a rectangle at the origin, so only its width and height count.
    const emailrules::TwipsRect placed = emailrules::PlaceWindow(
        lastTwips, ToTwips(QRect(QPoint(), size)), ToTwips(mainFrame), ToTwips(area), margins);
    return QRect(TwipsToPixels(placed.Left), TwipsToPixels(placed.Top), TwipsToPixels(placed.Width),
                 TwipsToPixels(placed.Height));
}

OrlixDatabase* Database() {
    Program* program = Program::Current();
    return program ? program->Database() : nullptr;
}

KVDirectory* Directory() {
    Program* program = Program::Current();
    return program ? program->Directory() : nullptr;
}

const cOCSettings* StationSettings() {
    Program* program = Program::Current();
    return program ? program->Settings() : nullptr;
}

// Moved into the statics; an empty function turns the refresh off, because RefreshListShowing
// needs both hooks set.
void SetMessageListHooks(std::function<qint32()> currentFolder, std::function<void()> refresh) {
    listFolderHook() = std::move(currentFolder);
    listRefreshHook() = std::move(refresh);
}

void RefreshListShowing(qint32 oldFolder, qint32 newFolder) {
    // The list's folder is asked for at each call, so the list may have changed folders since the
    // hooks were set.
    if (listFolderHook() && listRefreshHook() &&
        emailrules::ListNeedsRefresh(listFolderHook()(), oldFolder, newFolder)) {
        listRefreshHook()();
    }
}

namespace {

// How a store that may ask ended.
enum class Asked { Stored, NotStored, ShowTheirs };

QString messageItem(const OrlixMessage& message) {
    const QString subject = message.CDOMessage().Subject().trimmed();
    return subject.isEmpty() ? QStringLiteral("This Message")
                             : StoreQuestions::Named(QStringLiteral("Message"), subject);
}

// The message stored whole; a row another computer changed or deleted since the window read
// it is asked about first. A failure shows failedText.
Asked storeAsking(OrlixMessage& message, QWidget* owner, const char* failedText) {
    // The store callback writes failure and current, and the code reads them after StoreAsking
    // returns. noDatabase marks a try that found no database, so nothing is logged for it.
    QString failure;
    qint64 current = 0;
    bool noDatabase = false;
    const auto ended = SaveQuestions::StoreAsking(
        messageItem(message), QStringLiteral("Message"), owner,
        [&] {
            // The questions run events: the database is asked for again at each try.
            OrlixDatabase* db = Database();
            noDatabase = db == nullptr;
            return noDatabase ? StoreOutcome::Failed
                              : db->StoreMessage(message, &failure, &current);
        },
        // This version replaces the one stored now; a change made after it asks again.
        [&] { message.SetChangeCount(current); },
        [&] {
            // A new row, in the message's folder while there is one, else among the drafts.
            message.SetReference(0);
            OrlixDatabase* db = Database();
            // The folder falls back to the new-messages folder when there is no tree, when the
            // folder no longer exists, or when it is the top level.
            if (const auto tree = db != nullptr ? db->CategoryTree() : nullptr;
                !tree || !tree->Exists(message.Folder()) ||
                message.Folder() == OrlixCategoryTree::kTopLevel) {
                message.SetFolder(OrlixMessage::kNewMessagesFolder);
            }
        });
    switch (ended) {
    case SaveQuestions::AskedStore::Stored:
        return Asked::Stored;
    case SaveQuestions::AskedStore::ShowTheirs:
        return Asked::ShowTheirs;
    case SaveQuestions::AskedStore::KeptEdits:
        return Asked::NotStored;
    case SaveQuestions::AskedStore::Failed:
        // Only a failure reported by a database is logged, but the box is shown either way.
        if (!noDatabase) {
            DebugLog(QStringLiteral("Message window: the message was not stored: %1").arg(failure));
        }
        exclaim(failedText, owner);
        return Asked::NotStored;
    }
    // Reached only if ended holds none of the listed values.
    return Asked::NotStored;
}

// The other computer's version into the window, as the last thing a store does: the window's
// own message may go with it.
bool showTheirs(qint32 reference, const ShowMessage& show) {
    // Returns false even when the other version is shown, because this window's version was not
    // stored. show is called last, since it may destroy the window and the message with it.
    OrlixDatabase* db = Database();
    if (auto theirs = db != nullptr ? db->GetMessage(reference) : nullptr; theirs && show) {
        show(std::move(theirs));
    }
    return false;
}

} // namespace

bool Save(OrlixMessage& message, QWidget* owner, const ShowMessage& show) {
    KVDirectory* dir = Directory();
    const auto user = dir ? dir->CurrentUser() : nullptr;
    if (!user) {
        exclaim(emailrules::kLoginNeededText, owner);
        return false;
    }
    // A message with a personal owner is judged against the user's reference. The personal right
    // applies only when emailrules says so; otherwise the general right to save messages decides.
    const emailrules::SaveRight right =
        emailrules::RightToSave(message.PersonalOwner(), user->Reference());
    const UserRights rights = user->UserRights();
    const bool allowed = right == emailrules::SaveRight::PersonalMessages
                             ? rights.CanSavePersonalMessages()
                             : rights.CanSaveMessages();
    if (!allowed) {
        MsgBox(emailrules::RefusalText(right), MsgIcon::Exclamation, MsgButtons::OK, 0, owner);
        return false;
    }
    switch (storeAsking(message, owner, emailrules::kSaveFailedText)) {
    case Asked::Stored:
        break;
    case Asked::NotStored:
        return false;
    case Asked::ShowTheirs:
        // The reference is read as a value before show runs, and nothing of message is used after
        // it.
        return showTheirs(message.Reference(), show);
    }
    // The questions ran events: the directory is asked for again.
    AddMessageToMRU(Directory(), message.Reference());
    return true;
}

bool QueueAndStore(OrlixMessage& message, QWidget* owner, const ShowMessage& show) {
    // The state before queueing is kept, so that any outcome except Stored, ShowTheirs included,
    // undoes the queueing.
    const emailrules::QueueState before =
        emailrules::QueueForSending(message, QDateTime::currentDateTime());
    const Asked asked = storeAsking(message, owner, emailrules::kSendFailedText);
    if (asked != Asked::Stored) {
        emailrules::RestoreQueueState(message, before);
    }
    if (asked == Asked::ShowTheirs) {
        return showTheirs(message.Reference(), show);
    }
    return asked == Asked::Stored;
}

void TakeOutOfQueue(OrlixMessage& message, const char* context) {
    // A message that is not flagged for sending needs no change and no error report.
    if (!(message.Flags() & OrlixMessage::FlagToBeSent)) {
        return;
    }
    OrlixDatabase* db = Database();
    bool ok = false;
    // Only a stored row (reference above 0) has its flag changed in the database.
    if (db != nullptr && message.Reference() > 0) {
        ok = db->ChangeMessageFlags(message, 0, OrlixMessage::FlagToBeSent);
    }
    if (!ok) {
        // Out of the queue in the window all the same: its Send queues it again.
        message.SetFlags(message.Flags() & ~OrlixMessage::FlagToBeSent);
        // A message that was never stored is stored whole with the flag cleared. A stored message
        // whose flag change failed is left flagged in its row and reported.
        if (db != nullptr && message.Reference() <= 0) {
            db->StoreMessage(message, ok);
        }
    }
    if (!ok) {
        ReportError(QString::fromUtf8(context), 0, true);
    }
}

bool Delete(OrlixMessage& message, QWidget* owner) {
    // A reference of 0 has no row to delete, so no question is asked.
    if (message.Reference() == 0) {
        return false;
    }
    if (MsgBox(QString::fromUtf8(smsrules::kDeleteQuestion), MsgIcon::Question, MsgButtons::YesNo,
               1, owner) != MsgResult::Yes) {
        return false;
    }
    OrlixDatabase* db = Database();
    bool ok = false;
    if (db != nullptr) {
        db->DeleteMessage(message.Reference(), false, ok);
    }
    if (!ok) {
        exclaim(smsrules::kDeleteFailedText, owner);
        return false;
    }
    // Cleared so that MayClose lets the window go without the close question.
    message.SetEdited(false);
    return true;
}

bool MoveOrCopy(OrlixMessage& message, bool move, QWidget* owner) {
    OrlixDatabase* db = Database();
    if (db == nullptr || (move && message.Edited() && message.Reference() > 0)) {
        // An edited window saves first: a move files the stored message, not the window's.
        return false;
    }
    const auto tree = db->CategoryTree();
    const qint16 chosen = frmChooseCategoryTree::ChooseCategory(
        tree.get(), false, static_cast<qint16>(message.Folder()),
        move ? QStringLiteral("Move message to") : QStringLiteral("Copy message to"), owner);
    // A result of 0 or below means no folder was chosen.
    if (chosen <= 0) {
        return false;
    }
    // The chooser ran events: the database may have gone or changed meanwhile.
    db = Database();
    bool ok = false;
    // The copy becomes a new row, because its reference is 0. False is returned even on success,
    // because the window keeps showing the original.
    if (!move) {
        std::unique_ptr<OrlixMessage> copy = message.Clone();
        copy->SetReference(0);
        copy->SetFolder(chosen);
        if (db != nullptr) {
            db->StoreMessage(*copy, ok);
        }
        if (!ok) {
            exclaim(smsrules::kCopyFailedText, owner);
        }
        return false;
    }
    // Kept so a failure can put the old folder back, and so both the old and the new folder's
    // lists can be refreshed.
    const qint32 old = message.Folder();
    if (message.Reference() <= 0) {
        // Never stored: it is stored where it was sent.
        message.SetFolder(chosen);
        if (db != nullptr) {
            db->StoreMessage(message, ok);
        }
    } else if (db != nullptr && !message.Edited()) {
        // The row's folder alone: whatever another computer stored meanwhile stays.
        db->MoveMessage(message.Reference(), chosen, ok);
        if (ok) {
            message.SetFolder(chosen);
        }
    }
    if (!ok) {
        message.SetFolder(old);
        exclaim(smsrules::kMoveFailedText, owner);
        return false;
    }
    // For example, moving from folder 3 to folder 5 refreshes the list only while it shows folder
    // 3 or folder 5.
    RefreshListShowing(old, chosen);
    return true;
}

void ShowEditedState(QAction* save, QAction* move, bool edited) {
    // Both actions must be non-null; the two are always in opposite states.
    save->setEnabled(edited);
    move->setEnabled(!edited);
}

void PrepareFromMenu(QAction* station, QAction* personal) {
    // Without settings, the station item keeps its current caption.
    if (const cOCSettings* settings = StationSettings()) {
        station->setText(
            emailrules::StationSender(settings->EmailName(), settings->EmailAddress()));
    }
    // Hidden first, so that it stays hidden when there is no user or no address.
    personal->setVisible(false);
    KVDirectory* dir = Directory();
    if (const auto user = dir ? dir->CurrentUser() : nullptr) {
        const QString address =
            emailrules::FirstEmail(user->Email1(), user->Email2(), user->Email3());
        if (!address.isEmpty()) {
            personal->setText(emailrules::StationSender(user->Name(), address));
            personal->setVisible(true);
        }
    }
}

std::shared_ptr<DirectoryContact> ChooseContact(QWidget* owner) {
    KVDirectory* dir = Directory();
    if (dir == nullptr) {
        return nullptr;
    }
    const qint32 chosen = frmChooseContact::ChooseContact(dir, owner, -1, true, QString());
    // 0 means the chooser was cancelled.
    if (chosen == 0) {
        return nullptr;
    }
    // The chooser ran events: ask again for the directory.
    dir = Directory();
    // The contact is read fresh by its reference; null when it is gone.
    return dir ? dir->GetContact(chosen, false, false) : nullptr;
}

QWidget* Raised(QWidget* window) {
    if (window != nullptr) {
        window->raise();
        window->activateWindow();
    }
    return window;
}

bool MayClose(const OrlixMessage* message, bool editable, QWidget* owner,
              const std::function<bool()>& save) {
    // No message, a read-only window or an unedited message closes without asking.
    if (message == nullptr || !editable || !message->Edited()) {
        return true;
    }
    const MsgResult answer = MsgBox(emailrules::CloseQuestion(message->CDOMessage().Subject()),
                                    MsgIcon::Exclamation, MsgButtons::YesNoCancel, 0, owner);
    if (answer == MsgResult::Yes) {
        return save();
    }
    // Cancel, and any other answer, keeps the window open.
    return answer == MsgResult::No;
}

void CloseSelf(QWidget* window) {
    // A loaded form must go through Forms::Unload; any other window is simply closed.
    if (Forms::Contains(window)) {
        Forms::Unload(window);
    } else {
        window->close();
    }
}

void OpenAnswerInstead(QWidget* window, std::shared_ptr<OrlixMessage> answer) {
    // The answer is held by this function's shared_ptr, so it outlives the window. A refused
    // unload or close leaves the window open and opens no answer.
    const qint32 kind = answer->Kind();
    if (Forms::Contains(window)) {
        if (!Forms::Unload(window)) {
            return;
        }
    } else if (!window->close()) {
        return;
    }
    // The window is going: only locals from here.
    answer->SetEdited(true);
    NewMessage(answer, kind);
}

} // namespace messagewindow
