/*
 * Implements OrlixMessage's lazily held content. A stored message gets its bytes from
 * MessagesStorage only when they are first asked for. An in-place edit lives in changed_ and is
 * turned back into bytes and columns only when those are next requested. Setting bytes directly
 * drops both the pending edit and the link to storage. Dates are kept in UTC and converted to
 * local time when read. setStoredState records reference_ as the row to read later, so the
 * reference must be set before it is called.
 */
#include "platform/messagesdb/orlixmessage.h"

#include "platform/messagesdb/messagetable.h"
#include "platform/messagesdb/messagetemplate.h"
#include "platform/messagesdb/orlixcategorytree.h"
#include "platform/messagesdb/storeddates.h"
#include "platform/mime/privateheaders.h"

namespace {
// An invalid date stays invalid, which is the "unset" value, instead of being converted.
QDateTime localOrUnset(const QDateTime& date) {
    return date.isValid() ? date.toLocalTime() : QDateTime();
}
QDateTime utcOrUnset(const QDateTime& date) {
    if (!date.isValid()) {
        return {};
    }
    // Valid dates already in UTC are kept as they are, so every stored date field ends up in UTC.
    return date.timeSpec() == Qt::UTC ? date : date.toUTC();
}
} // namespace

OrlixMessage::OrlixMessage() = default;
OrlixMessage::~OrlixMessage() = default;

void OrlixMessage::SetEdited(bool edited) {
    // Only a real change raises MessageEdited, so setting the same state twice emits once.
    if (edited_ == edited) {
        return;
    }
    edited_ = edited;
    Q_EMIT MessageEdited(edited_);
}

QDateTime OrlixMessage::ReceivedDate() const {
    return localOrUnset(receivedDate_);
}
void OrlixMessage::SetReceivedDate(const QDateTime& date) {
    // Setters store UTC and getters return local time. For example, 14:00 local at UTC+2 is kept
    // as 12:00 UTC and read back as 14:00.
    receivedDate_ = utcOrUnset(date);
}
QDateTime OrlixMessage::SentDate() const {
    return localOrUnset(sentDate_);
}
void OrlixMessage::SetSentDate(const QDateTime& date) {
    sentDate_ = utcOrUnset(date);
}
QDateTime OrlixMessage::SendAfterDate() const {
    return localOrUnset(sendAfterDate_);
}
void OrlixMessage::SetSendAfterDate(const QDateTime& date) {
    sendAfterDate_ = utcOrUnset(date);
}
QString OrlixMessage::ReceivedDateText() const {
    // The text is made from the UTC value as kept; StoredDates does the formatting.
    return StoredDates::Text(receivedDate_);
}
QString OrlixMessage::SentDateText() const {
    return StoredDates::Text(sentDate_);
}

QByteArray OrlixMessage::MessageBytes() const {
    // On the first read of a stored message, the bytes are fetched by the reference recorded in
    // setStoredState. The storage handle is then dropped so it is not held any longer.
    if (unread_) {
        bytes_ = MessageTable::StoredBytes(storage_.lock(), storedReference_);
        unread_ = false;
        storage_.reset();
    }
    // bytesStale_ is only set after changed_ exists, so changed_ is non-null whenever this runs.
    if (bytesStale_) {
        bytes_ = changed_->ToBytes();
        bytesStale_ = false;
    }
    return bytes_;
}

const MessageColumns& OrlixMessage::Columns() const {
    // The bytes may first be rebuilt from changed_, so one call can serialise once and parse once.
    if (columnsStale_) {
        columns_ = ReadMessageColumns(MessageBytes());
        columnsStale_ = false;
    }
    return columns_;
}

MimeMessage OrlixMessage::CDOMessage() const {
    // Each call parses a fresh copy; changes to it reach this object only through SetCDOMessage.
    return MimeMessage::FromBytes(MessageBytes());
}

void OrlixMessage::SetCDOMessage(const MimeMessage& message) {
    setBytes(message.ToBytes());
}

void OrlixMessage::ChangeCDOMessage(const std::function<void(MimeMessage&)>& change) {
    // The first edit parses the current bytes once, and later edits reuse the same object.
    if (!changed_) {
        changed_ = std::make_unique<MimeMessage>(MimeMessage::FromBytes(MessageBytes()));
    }
    change(*changed_);
    // Marking the bytes and columns stale defers serialisation to the next MessageBytes or Columns
    // call.
    bytesStale_ = true;
    columnsStale_ = true;
}

void OrlixMessage::forgetChanged() {
    changed_.reset();
    bytesStale_ = false;
    columnsStale_ = false;
}

void OrlixMessage::SetMessageBytes(const QByteArray& rfc5322) {
    // Private headers are stripped only on this path; SetCDOMessage keeps them.
    setBytes(mime::WithoutPrivateHeaders(rfc5322));
}

void OrlixMessage::setBytes(const QByteArray& rfc5322) {
    // Both the pending edit and the lazy stored read are cancelled, so neither can later replace
    // the bytes set here.
    forgetChanged();
    unread_ = false;
    storage_.reset();
    bytes_ = rfc5322;
    columns_ = ReadMessageColumns(rfc5322);
}

QString OrlixMessage::FolderName() const {
    // The tree is held weakly; once it is destroyed the name is empty.
    if (const auto tree = tree_.lock()) {
        return tree->FolderName(folder_);
    }
    return {};
}

std::unique_ptr<OrlixMessage> OrlixMessage::Clone() const {
    // The storage link and the pending edit are not copied. The copy gets materialised bytes and
    // columns instead, which may trigger the stored read or serialisation on the original.
    auto copy = std::make_unique<OrlixMessage>();
    copy->reference_ = reference_;
    copy->folder_ = folder_;
    copy->kind_ = kind_;
    copy->flags_ = flags_;
    copy->personalOwner_ = personalOwner_;
    copy->inheritedValue_ = inheritedValue_;
    copy->changeCount_ = changeCount_;
    copy->edited_ = edited_;
    copy->receivedDate_ = receivedDate_;
    copy->sentDate_ = sentDate_;
    copy->sendAfterDate_ = sendAfterDate_;
    copy->bytes_ = MessageBytes();
    copy->columns_ = Columns();
    copy->tree_ = tree_;
    return copy;
}

QString OrlixMessage::ApplyTemplate(const QString& text, int options) const {
    return MessageTemplate::RenderOne(text, *this, options);
}

void OrlixMessage::setStoredState(std::weak_ptr<MessagesStorage> storage, MessageColumns columns,
                                  std::weak_ptr<const OrlixCategoryTree> tree) {
    forgetChanged();
    bytes_.clear();
    storage_ = std::move(storage);
    // The reference is captured now, so a later SetReference does not change which row the bytes
    // come from.
    storedReference_ = reference_;
    unread_ = true;
    // The columns come with the row, so a list can show them without reading the bytes.
    columns_ = std::move(columns);
    tree_ = std::move(tree);
}
