/*
 * A modeless dialog for viewing and editing one prize winner record: who won, who awarded and sent
 * the prize and when, and two sets of notes. build() lays out the controls, fills the three
 * contact combos from the directory and wires each control to write straight into winner_, unless
 * quiet() reports a load, a display refresh or no record. LoadPrizeWinner pushes a record into the
 * controls with loading_ set, then clears the record's edited flag, and the record's
 * PrizeWinnerEdited signal drives setButtons from then on. A typed winner name is resolved after a
 * pause or at the end of typing. Saving first turns a still unnamed winner into a directory
 * contact, then store handles clashes with other computers. Every close goes through closer_,
 * which is given the save question, an edited test and SavePrizeWinner.
 */
#include "contacts/frmprizewinner.h"

#include "contacts/frmaddresslabels.h"
#include "contacts/prizeallocation.h"
#include "core/dialogs/frmchoosecontact.h"
#include "core/dialogs/frmdatepicker.h"
#include "core/program.h"
#include "core/storequestions.h"
#include "core/windows/windowopeners.h"
#include "platform/directory/contactfilter.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/kvdirectory.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixprize.h"
#include "platform/messagesdb/orlixprizewinner.h"
#include "platform/messagesdb/storeddates.h"
#include "platform/system/datetimehelper.h"
#include "platform/system/formhelper.h"
#include "platform/system/graphicsrenderer.h"
#include "platform/system/renderer.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/plainlabel.h"
#include "platform/ui/savequestions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both lookups fetch the program-wide object on every call; each caller here tests for null before
// using it.
OrlixDatabase* database() {
    return Program::Instance().Database();
}
KVDirectory* directory() {
    return Program::Instance().Directory();
}

// A button that is not auto-default does not take over Enter when it has the focus, so Enter keeps
// pressing OK.
QPushButton* button(const QString& text, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(text, parent); // owned by the parent
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

// Labels made here display text only; the user cannot select it or follow links.
QLabel* plain(QWidget* parent, const char* name) {
    return PlainLabel::Create(parent, name, Qt::NoTextInteraction);
}

// The entry of the logged-in user; -1 when nobody is logged in or the user is not listed.
int currentUserIndex(const QComboBox* combo) {
    KVDirectory* dir = directory();
    const auto user = dir != nullptr ? dir->CurrentUser() : nullptr;
    // findData compares the user's Reference with the item data, so it relies on the combos
    // holding contact references as their data; a user not listed gives -1.
    return user ? combo->findData(user->Reference()) : -1;
}

} // namespace

// closer_ asks its question only while a record is loaded and edited, and saves through
// SavePrizeWinner.
frmPrizeWinner::frmPrizeWinner(QWidget* owner)
    : QDialog(owner),
      closer_(
          this, QStringLiteral("This Prize has been edited. Do you want to save the changes?"),
          [this] { return winner_ && winner_->Edited(); }, [this] { return SavePrizeWinner(); }) {
    // A closed window is deleted, so nothing may keep a pointer to it after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Prize Winner Details"));
    QPalette back = palette();
    back.setColor(QPalette::Window, GraphicsRenderer().WindowBackColour());
    setPalette(back);
    build();
    // With no record this only preselects the logged-in user in both staff combos; winner_ stays
    // empty, so every handler stays quiet.
    LoadPrizeWinner(nullptr);
}

frmPrizeWinner::~frmPrizeWinner() {
    // The field's edit box loses the focus while the window's children are destroyed; this
    // window is no longer there to resolve it.
    disconnect(comboWinner_, nullptr, this, nullptr);
}

void frmPrizeWinner::build() {
    auto* outer = new QVBoxLayout(this);

    // The prize line has its own tab widget above the winner's one.
    auto* prizeTabs = new QTabWidget(this);
    auto* prizePage = new QWidget(prizeTabs);
    auto* p = new QGridLayout(prizePage);
    lblPrizeTitle_ = plain(prizePage, "lblPrizeTitle");
    cmdOpenPrize_ =
        button(QStringLiteral("Open"), QStringLiteral("Display Prize Details"), prizePage);
    lblReference_ = plain(prizePage, "lblReference");
    p->addWidget(new QLabel(QStringLiteral("Prize:"), prizePage), 0, 0);
    p->addWidget(lblPrizeTitle_, 0, 1);
    p->addWidget(cmdOpenPrize_, 0, 2);
    p->addWidget(new QLabel(QStringLiteral("Ref:"), prizePage), 0, 3);
    p->addWidget(lblReference_, 0, 4);
    p->setColumnStretch(1, 1);
    prizeTabs->addTab(prizePage, QStringLiteral("Prize"));
    outer->addWidget(prizeTabs);

    auto* winnerTabs = new QTabWidget(this);
    auto* page = new QWidget(winnerTabs);
    auto* g = new QGridLayout(page);
    // The whole name is resolved after typing stops, or when typing ends; Enter then presses
    // OK.
    comboWinner_ = new PickComboBox(page);
    // Limits the drop-down to 20 rows; longer lists scroll.
    comboWinner_->setMaxVisibleItems(20);
    // Sized by a name's length, not by measuring every name of the directory when shown.
    comboWinner_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboWinner_->setMinimumContentsLength(24);
    FormHelper::SelectAllTextOnFocus(comboWinner_);
    cmdChooseWinner_ = button(QStringLiteral("..."), QStringLiteral("Choose Winner"), page);
    cmdAddNewWinner_ = button(QStringLiteral("New"),
                              QStringLiteral("Add a new Winner's Details to the Directory"), page);
    cmdOpenWinner_ =
        button(QStringLiteral("Open"), QStringLiteral("Display Winner's details"), page);
    auto* winnerButtons = new QHBoxLayout();
    winnerButtons->addWidget(cmdChooseWinner_);
    winnerButtons->addWidget(cmdAddNewWinner_);
    winnerButtons->addWidget(cmdOpenWinner_);
    g->addWidget(new QLabel(QStringLiteral("Winner:"), page), 0, 0);
    g->addWidget(comboWinner_, 0, 1, 1, 3);
    g->addLayout(winnerButtons, 0, 4);
    lblWinnerDetails_ = plain(page, "lblWinnerDetails");
    lblWinnerDetails_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdPrintAddressLabel_ =
        button(QStringLiteral("Label"), QStringLiteral("Print Address Label"), page);
    g->addWidget(lblWinnerDetails_, 1, 1, 1, 3);
    g->addWidget(cmdPrintAddressLabel_, 1, 4, Qt::AlignTop);
    // Single-shot and restarted by winnerChanged on each keystroke that matches no entry, so it
    // fires kTypeAheadMs after the last such keystroke.
    tmrUpdatePrizeWinner_ = new QTimer(this);
    tmrUpdatePrizeWinner_->setSingleShot(true);
    tmrUpdatePrizeWinner_->setInterval(kTypeAheadMs);

    comboAwardedBy_ = new QComboBox(page);
    lblWonDate_ = plain(page, "lblWonDate");
    auto* cmdSetWonDate =
        button(QStringLiteral("Now"), QStringLiteral("Set Won Date as 'Now'"), page);
    auto* cmdSelectWonDate = button(QStringLiteral("..."), QStringLiteral("Select Won Date"), page);
    g->addWidget(new QLabel(QStringLiteral("Awarded By:"), page), 2, 0);
    g->addWidget(comboAwardedBy_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Date:"), page), 2, 2);
    g->addWidget(lblWonDate_, 2, 3);
    auto* wonButtons = new QHBoxLayout();
    wonButtons->addWidget(cmdSetWonDate);
    wonButtons->addWidget(cmdSelectWonDate);
    g->addLayout(wonButtons, 2, 4);

    // The tick box enables or disables the sent-by controls through sentClicked.
    chkSent_ = new QCheckBox(QStringLiteral("Sent By:"), page);
    comboSentBy_ = new QComboBox(page);
    lblSentDateDesc_ = new QLabel(QStringLiteral("Date:"), page);
    lblSentDate_ = plain(page, "lblSentDate");
    // A date reads on one line.
    lblWonDate_->setWordWrap(false);
    lblSentDate_->setWordWrap(false);
    cmdSetSentDate_ = button(QStringLiteral("Now"), QStringLiteral("Set Sent Date as 'Now'"), page);
    cmdSelectSentDate_ = button(QStringLiteral("..."), QStringLiteral("Select Sent Date"), page);
    g->addWidget(chkSent_, 3, 0);
    g->addWidget(comboSentBy_, 3, 1);
    g->addWidget(lblSentDateDesc_, 3, 2);
    g->addWidget(lblSentDate_, 3, 3);
    auto* sentButtons = new QHBoxLayout();
    sentButtons->addWidget(cmdSetSentDate_);
    sentButtons->addWidget(cmdSelectSentDate_);
    g->addLayout(sentButtons, 3, 4);

    txtNotes_ = new QPlainTextEdit(page);
    txtNotesToSupplier_ = new QPlainTextEdit(page);
    // eventFilter watches both note boxes to move the default button while one of them has the
    // focus.
    txtNotes_->installEventFilter(this);
    txtNotesToSupplier_->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral("Notes / Special Instructions:"), page), 4, 0, 1, 5);
    g->addWidget(txtNotes_, 5, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Notes To Supplier:"), page), 6, 0, 1, 5);
    g->addWidget(txtNotesToSupplier_, 7, 0, 1, 5);
    // Columns 1 and 3, holding the combos and the date labels, share any extra width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    winnerTabs->addTab(page, QStringLiteral("Winner"));
    outer->addWidget(winnerTabs);

    auto* buttons = new QHBoxLayout();
    cmdDelete_ =
        button(QStringLiteral("Delete"), QStringLiteral("Remove this winner from the Prize"), this);
    // OK is the only default button, so Enter presses it from any control but the note boxes.
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setDefault(true);
    cmdApply_ = button(QStringLiteral("Apply"), QString(), this);
    cmdCancel_ = button(QStringLiteral("Cancel"), QString(), this);
    buttons->addWidget(cmdDelete_);
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdApply_);
    buttons->addWidget(cmdCancel_);
    outer->addLayout(buttons);

    if (KVDirectory* dir = directory()) {
        qint32 count = 0;
        dir->FillContactsCombo(comboWinner_, -1, count);
        dir->FillContactsCombo(comboAwardedBy_, 2, count);
        dir->FillContactsCombo(comboSentBy_, 2, count);
    }
    // Nothing is selected until a record is loaded; LoadPrizeWinner picks the entries.
    comboWinner_->setCurrentIndex(-1);
    comboAwardedBy_->setCurrentIndex(-1);
    comboSentBy_->setCurrentIndex(-1);

    // Both free typing and picking an entry go to winnerChanged; the end of typing and the pause
    // timer both go to ResolveTypedWinner.
    connect(comboWinner_, &QComboBox::editTextChanged, this, &frmPrizeWinner::winnerChanged);
    connect(comboWinner_, &PickComboBox::EntryPicked, this, &frmPrizeWinner::winnerChanged);
    connect(comboWinner_, &PickComboBox::TypingFinished, this, &frmPrizeWinner::ResolveTypedWinner);
    connect(tmrUpdatePrizeWinner_, &QTimer::timeout, this, &frmPrizeWinner::ResolveTypedWinner);
    connect(chkSent_, &QCheckBox::clicked, this, &frmPrizeWinner::sentClicked);
    // Writes the combo's contact reference through the given setter on both a user pick and any
    // index change. quiet() keeps loading and display refreshes from writing, and index -1 writes
    // nothing, so a sender who is no longer listed keeps the reference already stored.
    const auto userInto = [this](QComboBox* combo, void (OrlixPrizeWinner::*set)(qint32)) {
        const auto write = [this, combo, set] {
            if (!quiet() && combo->currentIndex() >= 0) {
                (winner_.get()->*set)(combo->currentData().toInt());
            }
        };
        connect(combo, &QComboBox::activated, this, write);
        connect(combo, &QComboBox::currentIndexChanged, this, write);
    };
    userInto(comboAwardedBy_, &OrlixPrizeWinner::SetAwardedByReference);
    userInto(comboSentBy_, &OrlixPrizeWinner::SetSentByReference);
    // Stamps the current moment as the won date and shows it at once; the sent-date button below
    // does the same for the sent date.
    connect(cmdSetWonDate, &QPushButton::clicked, this, [this] {
        if (!quiet()) {
            winner_->SetWonDate(QDateTime::currentDateTime());
            lblWonDate_->setText(winner_->WonDateText());
        }
    });
    connect(cmdSetSentDate_, &QPushButton::clicked, this, [this] {
        if (!quiet()) {
            winner_->SetSentDate(QDateTime::currentDateTime());
            lblSentDate_->setText(winner_->SentDateText());
        }
    });
    // Builds a click handler per date. The shared pointer copied in `shown` means the picked date
    // goes to the record shown when the modal picker opened, even if another one is loaded
    // meanwhile.
    const auto selectDate = [this](QLabel* label, QDateTime (OrlixPrizeWinner::*get)() const,
                                   void (OrlixPrizeWinner::*set)(const QDateTime&),
                                   QString (OrlixPrizeWinner::*text)() const) {
        return [this, label, get, set, text] {
            if (!winner_) {
                return;
            }
            const auto shown = winner_;
            const DateTimeRecord chosen = frmDatePicker::SelectDate(
                DateTimeHelper::DateToTimeRecord((shown.get()->*get)()), true, false, true);
            // A returned record with Day 0 changes nothing.
            if (chosen.Day != 0) {
                (shown.get()->*set)(DateTimeHelper::TimeRecordToDate(chosen));
                label->setText((shown.get()->*text)());
            }
        };
    };
    connect(cmdSelectWonDate, &QPushButton::clicked, this,
            selectDate(lblWonDate_, &OrlixPrizeWinner::WonDate, &OrlixPrizeWinner::SetWonDate,
                       &OrlixPrizeWinner::WonDateText));
    connect(cmdSelectSentDate_, &QPushButton::clicked, this,
            selectDate(lblSentDate_, &OrlixPrizeWinner::SentDate, &OrlixPrizeWinner::SetSentDate,
                       &OrlixPrizeWinner::SentDateText));
    // Each change stores the trimmed text, so leading and trailing blank lines are never kept.
    const auto textInto = [this](QPlainTextEdit* box,
                                 void (OrlixPrizeWinner::*set)(const QString&)) {
        connect(box, &QPlainTextEdit::textChanged, this, [this, box, set] {
            if (!quiet()) {
                (winner_.get()->*set)(box->toPlainText().trimmed());
            }
        });
    };
    textInto(txtNotes_, &OrlixPrizeWinner::SetNotes);
    textInto(txtNotesToSupplier_, &OrlixPrizeWinner::SetNotesToSupplier);
    // Opens the prize window only when the database still has the winner's prize; otherwise the
    // click does nothing.
    connect(cmdOpenPrize_, &QPushButton::clicked, this, [this] {
        OrlixDatabase* db = database();
        if (winner_ && db != nullptr) {
            if (auto prize = db->GetPrize(winner_->PrizeReference(), true)) {
                OpenPrize(prize);
            }
        }
    });
    // A winner missing from the directory, or a reference of 0, gives the message instead of an
    // empty contact window.
    connect(cmdOpenWinner_, &QPushButton::clicked, this, [this] {
        KVDirectory* dir = directory();
        auto contact = (dir != nullptr && winner_)
                           ? dir->GetContact(winner_->WinnerReference(), true, true)
                           : nullptr;
        if (!contact) {
            MsgBox(QStringLiteral("The selected Winner cannot be found in the Contacts Directory"),
                   MsgIcon::Exclamation, MsgButtons::OK, 0, this);
            return;
        }
        OpenContact(contact, 0);
    });
    connect(cmdPrintAddressLabel_, &QPushButton::clicked, this, &frmPrizeWinner::PrintAddressLabel);
    connect(cmdChooseWinner_, &QPushButton::clicked, this, &frmPrizeWinner::ChooseWinner);
    connect(cmdAddNewWinner_, &QPushButton::clicked, this, [this] { AddWinnerContact(QString()); });
    // closer_ handles OK, Apply and Cancel, and with them the save question.
    closer_.ConnectButtons(cmdOK_, cmdApply_, cmdCancel_);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmPrizeWinner::DeleteWinner);
    // Before any record is loaded, Apply and Delete are off and OK is on.
    setButtons(false);
}

// True while loading, while ShowWinnerDetails or fillWinners runs (showing_ counts nested calls),
// or with no record. Handlers that write to the record check it, so changing controls from code is
// never taken as an edit.
bool frmPrizeWinner::quiet() const {
    return loading_ || showing_ > 0 || !winner_;
}

// The scope guard clears loading_ on every return, including the early one for a null record.
bool frmPrizeWinner::LoadPrizeWinner(const std::shared_ptr<OrlixPrizeWinner>& winner) {
    loading_ = true;
    const auto done = qScopeGuard([this] { loading_ = false; });
    if (!winner) {
        comboAwardedBy_->setCurrentIndex(currentUserIndex(comboAwardedBy_));
        comboSentBy_->setCurrentIndex(comboAwardedBy_->currentIndex());
        return true;
    }
    // The old record's signals are cut so its edits no longer drive this window's buttons.
    // Reloading the same record keeps its connection, and UniqueConnection stops a second one.
    if (winner_ && winner_ != winner) {
        disconnect(winner_.get(), nullptr, this, nullptr);
    }
    winner_ = winner;
    connect(winner_.get(), &OrlixPrizeWinner::PrizeWinnerEdited, this, &frmPrizeWinner::setButtons,
            Qt::UniqueConnection);
    // A reference of 0 or less shows an empty box.
    lblReference_->setText(winner_->Reference() > 0 ? QString::number(winner_->Reference())
                                                    : QString());
    ShowWinnerDetails(true);
    OrlixDatabase* db = database();
    // A prize the database cannot return shows "<Missing Prize>" instead of a title.
    const auto prize = db != nullptr ? db->GetPrize(winner_->PrizeReference(), false) : nullptr;
    lblPrizeTitle_->setText(prize ? prize->Title() : QStringLiteral("<Missing Prize>"));
    cmdOpenPrize_->setEnabled(!lblPrizeTitle_->text().isEmpty());
    // A record with no awarder preselects the logged-in user; an awarder who is not listed leaves
    // the combo empty (-1).
    comboAwardedBy_->setCurrentIndex(
        winner_->AwardedByReference() < 1
            ? currentUserIndex(comboAwardedBy_)
            : comboAwardedBy_->findData(winner_->AwardedByReference()));
    lblWonDate_->setText(winner_->WonDateText());
    // For a record never sent, the logged-in user and the current moment are shown but the box is
    // unticked. shownSentDate_ keeps that moment, so loading at 10:00 and ticking at 10:05 stores
    // 10:00.
    if (winner_->SentByReference() < 1) {
        comboSentBy_->setCurrentIndex(currentUserIndex(comboSentBy_));
        shownSentDate_ = QDateTime::currentDateTime();
        lblSentDate_->setText(StoredDates::Text(shownSentDate_));
        chkSent_->setChecked(false);
    } else {
        comboSentBy_->setCurrentIndex(comboSentBy_->findData(winner_->SentByReference()));
        lblSentDate_->setText(winner_->SentDateText());
        chkSent_->setChecked(true);
    }
    // Run while loading_ is set, it only enables or disables the sent controls and rewrites the
    // sender reference; it never stamps a date.
    sentClicked();
    txtNotes_->setPlainText(winner_->Notes());
    txtNotesToSupplier_->setPlainText(winner_->NotesToSupplier());
    loading_ = false;
    // Writes made during loading, such as the sender reference above, are wiped here, so a freshly
    // loaded record reads as unedited.
    winner_->SetEdited(false);
    return true;
}

// Writes the sent state into the record at once; unticking clears the sender reference but leaves
// any sent date in place.
void frmPrizeWinner::sentClicked() {
    const bool sent = chkSent_->isChecked();
    comboSentBy_->setEnabled(sent);
    for (QWidget* w : std::initializer_list<QWidget*>{lblSentDateDesc_, lblSentDate_,
                                                      cmdSetSentDate_, cmdSelectSentDate_}) {
        w->setEnabled(sent);
    }
    if (!winner_) {
        return;
    }
    if (!sent) {
        winner_->SetSentByReference(0);
        return;
    }
    // With the sender no longer listed the record keeps the one it has.
    if (comboSentBy_->currentIndex() >= 0) {
        winner_->SetSentByReference(comboSentBy_->currentData().toInt());
    }
    // Ticked by the user on a winner not sent before: the moment shown is the one kept.
    if (!loading_ && !winner_->SentDate().isValid()) {
        winner_->SetSentDate(shownSentDate_.isValid() ? shownSentDate_
                                                      : QDateTime::currentDateTime());
        lblSentDate_->setText(winner_->SentDateText());
    }
}

// OK is always on and Apply only with edits. Delete needs a stored record (reference 1 or more)
// with no unsaved edits, so a changed record must be saved or reloaded before it can be deleted.
void frmPrizeWinner::setButtons(bool edited) {
    cmdDelete_->setEnabled(false);
    cmdOK_->setEnabled(true);
    cmdApply_->setEnabled(edited);
    if (winner_ && winner_->Reference() >= 1) {
        cmdDelete_->setEnabled(!edited);
    }
}

// True only when the edit text equals the current entry's text exactly; typing one letter after
// picking makes it false even though the index stays.
bool frmPrizeWinner::entrySelected() const {
    const int index = comboWinner_->currentIndex();
    return index >= 0 && comboWinner_->itemText(index) == comboWinner_->currentText();
}

// While the typed text names no entry, the record holds no winner (reference 0) and the details
// read "<Waiting>". A picked entry that differs from the stored one is shown without moving the
// combo (select false).
void frmPrizeWinner::winnerChanged() {
    if (quiet()) {
        return;
    }
    if (!entrySelected()) {
        tmrUpdatePrizeWinner_->start();
        winner_->SetWinnerReference(0);
        lblWinnerDetails_->setText(QStringLiteral("<Waiting>"));
        return;
    }
    const qint32 picked = comboWinner_->currentData().toInt();
    if (picked != winner_->WinnerReference()) {
        winner_->SetWinnerReference(picked);
        ShowWinnerDetails(false);
    }
}

// The timer is stopped first so a timeout cannot run this again while it works.
void frmPrizeWinner::ResolveTypedWinner() {
    tmrUpdatePrizeWinner_->stop();
    if (quiet() || entrySelected()) {
        return;
    }
    const QString typed = comboWinner_->currentText().trimmed();
    if (typed != comboWinner_->currentText()) {
        // setEditText fires editTextChanged, so winnerChanged may start the timer again here; the
        // stop at the end cancels that.
        comboWinner_->setEditText(typed);
    }
    // Exactly one whole name, in any case: two of a name choose none. The directory's list finds
    // them through its name index, and only those are compared.
    QAbstractItemModel* entries = comboWinner_->model();
    // MatchFixedString compares whole strings without regard to case, and the limit of 2 hits is
    // enough to tell one from several. "ann smith" against a single "Ann Smith" selects it; two
    // entries of that name select none and the reference stays 0.
    const QModelIndexList named = entries->match(
        entries->index(0, comboWinner_->modelColumn(), comboWinner_->rootModelIndex()),
        Qt::DisplayRole, typed, 2, Qt::MatchFixedString);
    const int match = named.size() == 1 ? named.front().row() : -1;
    if (match >= 0) {
        comboWinner_->setCurrentIndex(match);
        comboWinner_->setEditText(comboWinner_->itemText(match));
        winnerChanged();
    }
    // Cancels the timer that the edit-text signals above may have restarted.
    tmrUpdatePrizeWinner_->stop();
}

// Open and Label are turned off first, so with no record they stay off.
void frmPrizeWinner::ShowWinnerDetails(bool select) {
    cmdOpenWinner_->setEnabled(false);
    cmdPrintAddressLabel_->setEnabled(false);
    if (!winner_) {
        return;
    }
    // Counting showing_ up makes the combo changes below quiet, so moving the combo never rewrites
    // the record's winner.
    ++showing_;
    const auto done = qScopeGuard([this] { --showing_; });
    if (winner_->WinnerReference() > 0) {
        if (select) {
            comboWinner_->setCurrentIndex(comboWinner_->findData(winner_->WinnerReference()));
        }
        KVDirectory* dir = directory();
        const auto contact =
            dir != nullptr ? dir->GetContact(winner_->WinnerReference(), false, false) : nullptr;
        if (!contact) {
            lblWinnerDetails_->setText(QStringLiteral("<Not found>"));
        } else {
            // Contact details that are blank fall back to the name shown in the combo.
            QString text = contact->DetailsText(600, true);
            if (text.trimmed().isEmpty()) {
                text = comboWinner_->currentText();
            }
            lblWinnerDetails_->setText(text);
        }
    } else {
        if (select) {
            comboWinner_->setCurrentIndex(-1);
            comboWinner_->setEditText(QString());
        }
        lblWinnerDetails_->setText(QStringLiteral("<Not found>"));
    }
    // Open and Label are enabled only while the combo shows a name, even for "<Not found>".
    const bool named = !comboWinner_->currentText().trimmed().isEmpty();
    cmdOpenWinner_->setEnabled(named);
    cmdPrintAddressLabel_->setEnabled(named);
}

// The chooser returns a contact reference, and only one above 0 is taken. winner_ is tested again
// because the chooser is a modal window that runs while other code can change it.
void frmPrizeWinner::ChooseWinner() {
    if (quiet()) {
        return;
    }
    const qint32 chosen = frmChooseContact::ChooseContact(this, -1, true, QString());
    if (chosen > 0 && winner_) {
        winner_->SetWinnerReference(chosen);
        ShowWinnerDetails(true);
    }
}

// showing_ keeps clear() and the refill from reaching winnerChanged and wiping the record's winner
// reference.
void frmPrizeWinner::fillWinners() {
    ++showing_;
    const auto done = qScopeGuard([this] { --showing_; });
    comboWinner_->clear();
    if (KVDirectory* dir = directory()) {
        qint32 count = 0;
        dir->FillContactsCombo(comboWinner_, -1, count);
    }
}

// The new contact is opened in the contact window with the given name filled in. A reference above
// 0 on return is taken as the contact having been stored; only then, and only if the same record
// is still shown, does it become the winner.
void frmPrizeWinner::AddWinnerContact(const QString& name) {
    KVDirectory* dir = directory();
    if (dir == nullptr || !winner_) {
        return;
    }
    auto contact = dir->CreateContact(0);
    if (!contact) {
        return;
    }
    contact->SetName(name);
    const auto shown = winner_;
    OpenContact(contact, 1);
    if (contact->Reference() > 0 && winner_ == shown) {
        winner_->SetWinnerReference(contact->Reference());
        // The list is refilled so the new contact can be selected in the combo.
        fillWinners();
        ShowWinnerDetails(true);
    }
}

// A winner still at reference 0 is found by exact name. One match is taken, several open the
// chooser at that name, and none offers to add a new contact. Every refusal or change of record
// returns false without storing.
bool frmPrizeWinner::SavePrizeWinner() {
    if (!winner_) {
        return false;
    }
    const auto shown = winner_;
    if (winner_->WinnerReference() < 1) {
        tmrUpdatePrizeWinner_->stop();
        // Blanks alone name nobody.
        const QString name = comboWinner_->currentText().trimmed();
        if (name.isEmpty()) {
            MsgBox(QStringLiteral("You must enter the name of the person that has won this Prize!"),
                   MsgIcon::Exclamation, MsgButtons::OK, 0, this);
            return false;
        }
        KVDirectory* dir = directory();
        // A missing directory counts as no matches and leads to the offer to add the contact.
        const auto found = dir != nullptr ? dir->FindContacts(QList<ContactCriterion>{
                                                {ContactField::Name, ContactMatch::Equals, name}})
                                          : KVDirectory::ContactList{};
        if (found.size() == 1 && found.front()) {
            winner_->SetWinnerReference(found.front()->Reference());
        } else if (found.size() > 1) {
            const qint32 chosen = frmChooseContact::ChooseContact(this, -1, false, name);
            if (chosen < 1 || winner_ != shown) {
                return false;
            }
            winner_->SetWinnerReference(chosen);
        }
        if (winner_->WinnerReference() < 1) {
            if (MsgBox(QStringLiteral("There is no-one listed in the Contacts Directory with the "
                                      "name '") +
                           name +
                           QStringLiteral("' - Do you want to add them now?\n\nNote: You will not "
                                          "be able to save them as a Prize Winner until they are "
                                          "in the Contacts Directory."),
                       MsgIcon::Question, MsgButtons::YesNo, 0, this) != MsgResult::Yes) {
                return false;
            }
            AddWinnerContact(name);
            if (winner_ != shown || winner_->WinnerReference() < 1) {
                return false;
            }
        }
    }
    // Saving needs the database even after the winner was resolved; without it nothing is stored
    // and false is returned.
    OrlixDatabase* db = database();
    if (db == nullptr) {
        return false;
    }
    if (!store(*db)) {
        return false;
    }
    // Reloading the same record refreshes every control and clears its edited flag, which turns
    // Apply off.
    LoadPrizeWinner(shown);
    return true;
}

// StoreAsking runs the attempt, possibly more than once, and turns each refusal into an outcome.
// why and current are captured by reference and set by the last attempt. The second action adopts
// the other computer's change count so the next attempt overwrites it; the third makes the record
// new so a deleted one is stored again.
bool frmPrizeWinner::store(OrlixDatabase& db) {
    const QString item = QStringLiteral("This Prize Winner");
    PrizeWinnerRefusal why = PrizeWinnerRefusal::None;
    qint64 current = 0;
    const auto ended = SaveQuestions::StoreAsking(
        item, QStringLiteral("Prize Winner"), this,
        [&] {
            bool ok = false;
            why = PrizeWinnerRefusal::None;
            db.StorePrizeWinner(*winner_, ok, &why, &current);
            return ok                                            ? StoreOutcome::Stored
                   : why == PrizeWinnerRefusal::ChangedElsewhere ? StoreOutcome::ChangedElsewhere
                   : why == PrizeWinnerRefusal::Gone             ? StoreOutcome::Gone
                                                                 : StoreOutcome::Failed;
        },
        // This version replaces the one read now; a change made after it asks again.
        [&] { winner_->SetChangeCount(current); }, [&] { winner_->MakeNew(); });
    switch (ended) {
    case SaveQuestions::AskedStore::Stored:
        return true;
    case SaveQuestions::AskedStore::ShowTheirs:
        // Showing the other computer's version replaces every edit made here; the window stays
        // open with that record.
        if (const auto theirs = db.GetPrizeWinner(winner_->Reference())) {
            LoadPrizeWinner(theirs);
        }
        return false;
    case SaveQuestions::AskedStore::KeptEdits:
        return false;
    case SaveQuestions::AskedStore::Failed:
        break;
    }
    // why still holds the refusal from the last attempt, which picks the message.
    switch (why) {
    // The prize may have changed on another computer since the prize window allowed the winner.
    case PrizeWinnerRefusal::ZeroSupplied:
        MsgBox(QString::fromUtf8(PrizeAllocation::kZeroSupplied), MsgIcon::Exclamation,
               MsgButtons::OK, 0, this);
        break;
    case PrizeWinnerRefusal::FullyAllocated:
        MsgBox(QString::fromUtf8(PrizeAllocation::kFullyAllocated), MsgIcon::Exclamation,
               MsgButtons::OK, 0, this);
        break;
    default:
        MsgBox(StoreQuestions::CouldNotBeSaved(item, QString()), MsgIcon::Exclamation,
               MsgButtons::OK, 0, this);
        break;
    }
    return false;
}

// Name, an optional company and the address, joined by CRLF; for example "A Person\r\nFirm\r\n1
// Road".
QString frmPrizeWinner::AddressLabelText(const DirectoryContact& contact) {
    QString text = contact.Name();
    if (!contact.Company().isEmpty()) {
        text += QStringLiteral("\r\n") + contact.Company();
    }
    return text + QStringLiteral("\r\n") + contact.Address();
}

// The contact is fetched afresh, and printing is refused when it is missing or has a blank
// address.
void frmPrizeWinner::PrintAddressLabel() {
    KVDirectory* dir = directory();
    const auto contact = (dir != nullptr && winner_)
                             ? dir->GetContact(winner_->WinnerReference(), true, true)
                             : nullptr;
    if (!contact) {
        MsgBox(QStringLiteral("The selected Winner cannot be found in the Contacts Directory"),
               MsgIcon::Exclamation, MsgButtons::OK, 0, this);
        return;
    }
    if (contact->Address().trimmed().isEmpty()) {
        MsgBox(
            QStringLiteral("The selected Winner does not have any address details in the Contacts "
                           "Directory!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0, this);
        return;
    }
    frmAddressLabels::PrintAddresses(AddressLabelText(*contact), true, nullptr);
}

void frmPrizeWinner::DeleteWinner() {
    // Only a record already stored can be deleted.
    if (!winner_ || winner_->Reference() <= 0) {
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to remove this Winner from this Prize?"),
               MsgIcon::Question, MsgButtons::YesNo, 1, this) != MsgResult::Yes) {
        return;
    }
    OrlixDatabase* db = database();
    if (db == nullptr) {
        return;
    }
    bool ok = false;
    // On failure the window just stays open with the record unchanged.
    db->DeletePrizeWinner(winner_->Reference(), ok);
    if (ok) {
        // With winner_ empty, closer_'s edited test is false and every handler turns quiet, so
        // nothing can write to or save the deleted record.
        disconnect(winner_.get(), nullptr, this, nullptr);
        winner_.reset();
        closer_.CloseWithoutAsking();
    }
}

// Esc goes through close(), so it takes the same path and save question as the close box.
void frmPrizeWinner::reject() {
    close();
}

// The pause timer is stopped only when closer_ lets the window close, so a name still being typed
// is not resolved after that.
void frmPrizeWinner::closeEvent(QCloseEvent* event) {
    if (closer_.Close(event)) {
        tmrUpdatePrizeWinner_->stop();
    }
}

bool frmPrizeWinner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNotes_ || watched == txtNotesToSupplier_) {
        // Enter makes a new line in the notes instead of pressing OK.
        if (event->type() == QEvent::FocusIn) {
            cmdOK_->setDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            cmdOK_->setDefault(true);
        }
    }
    // The event is always passed on, never consumed, so the note boxes still get their focus
    // changes.
    return QDialog::eventFilter(watched, event);
}
