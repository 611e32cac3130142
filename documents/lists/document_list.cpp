/*
 * Runs the list of one queue base on the screen: showing, marking, filtering, viewing, deleting
 * and dragging its documents. The queue table is shared, so its position and filter may change
 * behind the list's back; the list therefore checks for a lost filter before it draws or walks the
 * marks, and reads its page anew after actions that may change rows. newTable and curTable release
 * a running walk over the marked rows before the page changes. attachFilter is the one place that
 * sets filtered_ and the table's filter, and it clears the marks with them.
 */
#include "documents/lists/document_list.h"

#include "account/move_notes.h"
#include "account/query_table.h"
#include "account/user.h"
#include "documents/filters/filter_form.h"
#include "documents/filters/filtering.h"
#include "documents/lists/document_files.h"
#include "documents/lists/related_documents.h"
#include "documents/quickview/quick_view.h"
#include "kernel/data/io/paths.h"
#include "view/messages.h"
#include "view/rights_check.h"
#include "view/session.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace docdesk {

using account::QueueBase;
using contracts::Anchor;
using wxf::Refusal;
using wxf::Right;

namespace {

constexpr int kSumWidth = 26;
constexpr int kDragDistance = 8;

}  // namespace

// addSelectionMarker runs during initialisation and reads queue_, base_ and folder_. Members are
// initialised in the order of their declaration, so these three must be declared before marker_,
// and marker_ before walk_.
TDlgListBox::TDlgListBox(contracts::RegistrationTable& shell, account::QueryTable& table, QueueBase base,
                         std::string_view folder, TQuickView& pane)
    : TTableBox(shell.tablePanel(), table, FocusMode::Row), shell_(shell), queue_(table), base_(base),
      folder_(core::checkPath(folder)), pane_(&pane), marker_(addSelectionMarker()), walk_(marker_)
{
    hide();
    account::setCurQuery(base);
    onAction = [this] { shell_.PostEntryEvent(contracts::Command::Open); };
}

TDlgCollectionMarker& TDlgListBox::addSelectionMarker()
{
    auto marker = std::make_unique<TDlgCollectionMarker>(queue_, isSendingSide(base_) ? &folder_ : nullptr);
    // Taken before the move, because marker no longer holds the object afterwards.
    TDlgCollectionMarker& added = *marker;
    addMarker(std::move(marker), true);
    return added;
}

/// The first marker is the list's own.
void TDlgListBox::delMarker(int index)
{
    // marker_ and walk_ go on working with that first marker, so a request to delete index 0 is
    // ignored.
    if (index > 0)
        TTableBox::delMarker(index);
}

void TDlgListBox::showList()
{
    shell_._SetInformation({});
    show();
    if (queue_.isOpened()) {
        marker_.dropStaleMarks();
        // The page is read around the record the table stands on, so the table goes to the last
        // one first.
        queue_.getLastFilter();
    }
    curTable(Anchor::Bottom);
}

void TDlgListBox::hideList()
{
    walk_.release();
    hide();
    // The filter hangs on the shared table and would stay in force there after the list is hidden.
    if (filtered_)
        attachFilter(nullptr);
}

void TDlgListBox::newTable()
{
    walk_.release();
    TTableBox::newTable();
}

void TDlgListBox::curTable(Anchor anchor)
{
    walk_.release();
    TTableBox::curTable(anchor);
}

void TDlgListBox::drawView()
{
    // Comes before the counts, since dropping a lost filter also clears the marks. A hidden list
    // leaves the shell's count and sum alone.
    dropMarksOfLostFilter();
    if (!isHidden()) {
        shell_._SetSelected(marker_.getCount());
        shell_._SetSumCount(marker_.getSumma()._mtos(kSumWidth), marker_.getCountSumma());
    }
    TTableBox::drawView();
}

void TDlgListBox::setBitmapFunc(std::function<int(int column, int row)> imageIndex)
{
    imageIndex_ = std::move(imageIndex);
    TTableBox::drawView();
}

void TDlgListBox::selectItem()
{
    if (isHidden() || !pane_)
        return;
    if (getRange() > 0)
        return pane_->reLoad(queue_, folder_, base_);
    // With no rows left, the pane is emptied so that it does not go on showing an earlier
    // document.
    pane_->removeLines();
    pane_->drawView();
}

bool TDlgListBox::getFirstSelected()
{
    dropMarksOfLostFilter();
    return getRange() > 0 && walk_.first();
}

bool TDlgListBox::getNextSelected()
{
    dropMarksOfLostFilter();
    return walk_.next();
}

// True means that the list is empty, or that the table stands on the focused row and the row still
// passes the filter. False means that the page was read anew and the focus may be on another
// record, so an action meant for the old one must not go on.
bool TDlgListBox::refreshFocused()
{
    if (getRange() == 0 || (returnToFocusedRow() && queue_.filterResult()))
        return true;
    curTable(Anchor::Focused);
    return false;
}

void TDlgListBox::showDialog(int type)
{
    if (!wxf::checkRights(Right::View, Refusal::Show))
        return;

    const bool creating = type != kFocusedDocument;
    DocumentToView document{.type = type, .folder = folder_};
    if (!creating) {
        const account::QueueRow row(queue_);
        if (getRange() == 0 || !checkViewable(row.type()))
            return;
        document = {row.type(), isSendingSide(base_) ? row.source() : row.dest(), folder_, row.comment()};
        if (!existingFile(folder_, document.fileName))
            return wxf::wxfErrorMessage("Документ не найден"_dos);
    }

    const bool mayChange = wxf::checkRights(Right::Edit, Refusal::Silent);
    // Creating a document counts as editing even while editing_ is off, but the Edit right is
    // needed in both cases.
    wxf::setChange(mayChange && (editing_ || creating));
    viewKeepingMark(document, mayChange);
    wxf::enableChange();
    curTable(creating ? Anchor::Bottom : Anchor::Focused);
}

/// The mark is set anew afterwards, so that the sum is that of the changed document.
void TDlgListBox::viewKeepingMark(const DocumentToView& document, bool mayChange)
{
    const core::Position viewed = queue_.getPos();
    const bool wasMarked = marker_.getColl().contains(viewed);
    const bool wasFiltered = filtered_;
    marker_.removeMark(viewed);

    const auto result = viewDocument(document, queue_, mayChange ? WriteBack::Comment : WriteBack::Never);
    // Runs for an existing document whose viewing did not fail, and only while the table still
    // stands on its row; a new document has no file name here.
    if (result != wxf::ShowResult::Failed && onPresented && !document.fileName.empty() && queue_.getPos() == viewed)
        onPresented();

    dropMarksOfLostFilter();
    // A filter that came or went during the viewing has cleared the marks, so the old one is not
    // brought back.
    if (!wasMarked || filtered_ != wasFiltered)
        return;
    // mark() takes no position and works on the table's current record, hence the trip to the
    // viewed row and back.
    const core::Position left = queue_.getPos();
    if (queue_.goToPos(viewed))
        marker_.mark();
    queue_.goToPos(left);
}

void TDlgListBox::showRelated()
{
    if (!wxf::checkRights(Right::View, Refusal::Show))
        return;
    if (getRange() == 0)
        return wxf::wxfErrorMessage("Документ не найден"_dos);
    showParent(queue_, base_);
    curTable(Anchor::Focused);
}

bool TDlgListBox::removeRec()
{
    const account::QueueRow row(queue_);
    // The names are copied out before the delete, because the files are removed after it, when the
    // record is gone. In this order a failed delete leaves the row with its files.
    const std::string files[] = {row.source(), row.dest()};
    // An install from the document that a stop cut short is settled while the document still names it.
    settleDocument(row, folder_, base_);
    if (!deleteRow(queue_, base_)) {
        wxf::baseMsg(queue_.status());
        return false;
    }
    // A crashed move may have left the document on another list too, and there it stays whole.
    account::removeUnnamedFiles(base_, account::rootOf(queue_), folder_, files[0], files[1]);
    return true;
}

void TDlgListBox::DeleteRecords()
{
    if (!wxf::checkRights(Right::Delete, Refusal::Show))
        return;
    if (getRange() == 0)
        return wxf::wxfErrorMessage("Нет документов"_dos);
    // The focused row is checked after the answer, as the shared table may have changed while the
    // question was open.
    if (!wxf::wxfAnswerMessage("Вы хотите удалить документ(ы)?"_dos) || !refreshFocused())
        return;

    // A row that cannot be removed reports its error and the loop goes on to the next marked one.
    for (bool found = getFirstSelected(); found; found = getNextSelected())
        removeRec();
    curTable(Anchor::Bottom);
}

void TDlgListBox::packQuery()
{
    account::packQuery(base_);
}

void TDlgListBox::setFilter()
{
    if (!wxf::checkRights(Right::View, Refusal::Show))
        return;
    const FilterChoice choice = askFilter(filter_, !isSendingSide(base_));
    if (choice == FilterChoice::Set)
        applyFilter();
    else if (choice == FilterChoice::Remove)
        removeFilter();
}

void TDlgListBox::applyFilter()
{
    // The old filter comes off first, so that the selection runs over all documents and not over
    // the previous result.
    attachFilter(nullptr);
    attachFilter(selectDocuments(filter_, queue_, folder_, base_));
    account::zbr_log(kFilterTrace, "3");
    newTable();
    account::zbr_log(kFilterTrace, "4");
    // selectDocuments may yield null; filtered_ is then false and the information line stays
    // blank.
    shell_._SetInformation(filtered_ ? "Установлен фильтр"_win : WinText());
    account::zbr_log(kFilterTrace, "5");
}

void TDlgListBox::removeFilter()
{
    attachFilter(nullptr);
    shell_._SetInformation({});
    newTable();
}

void TDlgListBox::attachFilter(std::unique_ptr<core::DTable> positions)
{
    marker_.clear();
    // Must be read before the move below, which leaves positions null.
    filtered_ = positions != nullptr;
    account::setExtTable(queue_, std::move(positions));
}

/// Whoever closes the shared table drops the filter with it.
void TDlgListBox::dropMarksOfLostFilter()
{
    // filtered_ tells that this list set a filter, extTable() whether the table still has one.
    if (filtered_ && !queue_.extTable()) {
        attachFilter(nullptr);
        shell_._SetInformation({});
    }
}

bool TDlgListBox::setArchPath(const Archive& archive, QueueBase direction)
{
    walk_.release();
    attachFilter(nullptr);
    // The working archive goes by the list's own base, any other root by the direction passed in.
    folder_ = archive.folder(archive.root.empty() ? base_ : direction);

    const bool opened = account::reopenArch(queue_, archive.root, base_);
    // Closing the table makes newTable below start from a closed table instead of the former
    // archive's rows; the error is shown after that.
    if (!opened)
        queue_.close();
    newTable();
    if (!opened)
        wxf::errMsg(wxf::ErrorText::OpenQueue);
    return opened;
}

void TDlgListBox::mousePressEvent(QMouseEvent* event)
{
    TTableBox::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && getRange() > 0)
        pressedAt_ = event->position().toPoint();
}

void TDlgListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_)
        return;
    const QPoint moved = event->position().toPoint() - *pressedAt_;
    // The larger of the two distances counts: a move of 5 by 7 pixels is not yet a drag, one of 3
    // by 8 is.
    if (std::max(std::abs(moved.x()), std::abs(moved.y())) < kDragDistance)
        return;
    // Cleared before the drag starts, so that further moves of the same press cannot start a
    // second one.
    pressedAt_.reset();
    if (onBeginDrag && onBeginDrag())
        drag();
}

void TDlgListBox::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    pressedAt_.reset();
}

/// Nothing travels with the drag: the tree notes the target, and the screen moves the rows afterwards.
void TDlgListBox::drag()
{
    auto* data = new QMimeData;
    data->setData(contracts::kDocumentDragFormat, {});
    auto* dragged = new QDrag(this);
    dragged->setMimeData(data);
    // exec returns when the drag is over; IgnoreAction means that no target took it. The drag owns
    // data from setMimeData on, so it is not deleted here.
    if (dragged->exec(Qt::MoveAction | Qt::CopyAction) == Qt::IgnoreAction || !onDrop)
        return;
    onDrop();
    // onDrop may have taken rows off this list, so the page is read again around the focused
    // place.
    curTable(Anchor::Focused);
}

void TDlgListBox::contextMenuEvent(QContextMenuEvent* event)
{
    if (onPopup)
        onPopup({event->globalX(), event->globalY()});
}

}  // namespace docdesk
