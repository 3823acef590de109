// One binder per kind of control model, chosen by the control's kind: it
// makes the control's widget, sends the widget's events to the form's
// handlers and redraws the widget when the model says it changed.
#include "Binders.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>
#include <memory>

#include "Button.h"
#include "ContextMenu.h"
#include "PictureWidget.h"
#include "Edit.h"
#include "EventHook.h"
#include "LineList.h"
#include "SourceEdit.h"
#include "PageControl.h"
#include "QtModels.h"
#include "ScreenText.h"
#include "StringGrid.h"
#include "Texts.h"
#include "TextView.h"
#include "TrackBar.h"
#include "TreeRows.h"
#include "TreeView.h"
#include "common/KeyedTable.h"

namespace qtui {

namespace {

// An empty area, for a control of no kind of its own.
QWidget* BindPlain(TBindContext&, ui::TControl&, QWidget* parent) { return new QWidget(parent); }

// The tabs and the model's ActivePageIndex follow each other both ways. A user's tab change writes
// the index and then runs OnChange under form.Handle; a change in the model comes back through
// OnChanged. The sheets are added later, by BindTabSheet.
QWidget* BindPageControl(TBindContext& c, ui::TControl& control, QWidget* parent) {
    auto* pages = static_cast<ui::TPageControl*>(&control);
    ui::TForm& form = c.Form;
    auto* tabs = new QTabWidget(parent);
    // Qt also emits currentChanged when the first page goes into an empty tab widget, so this
    // handler can run while the sheets are still being bound, not only on a click.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [&form, pages](int index) {
        pages->ActivePageIndex = index;
        if (pages->OnChange) form.Handle([&] { pages->OnChange(); });
    });
    // Where the tabs do not all fit, a button beside them lists every page,
    // so that none is only behind the scroll arrows.
    auto* all = new QToolButton(tabs);
    all->setText(QStringLiteral("»"));
    pages->OnChanged = [tabs, pages, all] {
        // The comparison keeps the two directions from chasing each other: after a user's click
        // both indexes are already equal and nothing is set again.
        if (tabs->currentIndex() != pages->ActivePageIndex) tabs->setCurrentIndex(pages->ActivePageIndex);
        all->setToolTip(FromWin(UiText(TText::QtAllPages)));
    };
    // No sheet exists yet, so Qt ignores the index here; the call is for the button's tooltip.
    pages->OnChanged();
    all->setAutoRaise(true);
    all->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(all);
    all->setMenu(menu);
    // The list is rebuilt at each opening, so it shows the present captions and ticks the present
    // page. clear() deletes the old actions, which the menu owns.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [tabs, menu] {
        menu->clear();
        for (int i = 0; i < tabs->count(); ++i) {
            QAction* page = menu->addAction(tabs->tabText(i), tabs, [tabs, i] { tabs->setCurrentIndex(i); });
            page->setCheckable(true);
            page->setChecked(i == tabs->currentIndex());
        }
    });
    tabs->setCornerWidget(all, Qt::TopRightCorner);
    all->hide();
    // Whether the button is needed depends on the width, so it is decided again at each resize and
    // show. With tabs wanting 500 pixels in a widget 400 wide, fits is false and the button
    // appears.
    tabs->installEventFilter(new TEventHook(tabs, [tabs, all](QEvent* event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            const bool fits = tabs->tabBar()->sizeHint().width() <= tabs->width();
            // Visibility is touched only when it would differ, as showing or hiding the corner
            // widget lays the tabs out again. isHidden() is asked because isVisible() is also
            // false while the window itself is not yet shown.
            if (all->isHidden() == !fits) all->setVisible(!fits);
        }
        return false;
    }));
    return tabs;
}

// The parent must be the QTabWidget that BindPageControl returned: the cast is not checked. The
// page is made without a parent because addTab gives it one.
QWidget* BindTabSheet(TBindContext&, ui::TControl& control, QWidget* parent) {
    auto* sheet = static_cast<ui::TTabSheet*>(&control);
    auto* page = new QWidget;
    auto* tabs = static_cast<QTabWidget*>(parent);
    tabs->addTab(page, FromWin(sheet->Caption));
    // The tab's position is looked up at each change instead of being remembered, so it stays
    // right if the tabs before it change.
    sheet->OnChanged = [tabs, page, sheet] { tabs->setTabText(tabs->indexOf(page), FromWin(sheet->Caption)); };
    return page;
}

QWidget* BindGroupBox(TBindContext&, ui::TControl& control, QWidget* parent) {
    auto* group = static_cast<ui::TGroupBox*>(&control);
    auto* box = new QGroupBox(FromWin(group->Caption), parent);
    group->OnChanged = [box, group] { box->setTitle(FromWin(group->Caption)); };
    return box;
}

QWidget* BindLabel(TBindContext&, ui::TControl& control, QWidget* parent) {
    auto* label = static_cast<ui::TLabel*>(&control);
    auto* text = new QLabel(FromWin(label->Caption), parent);
    text->setWordWrap(!label->OneLine);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Besides the text, this settles the tooltip, which carries a one-line label's full text since
    // it cannot wrap, and whether a bottom label is shown at all.
    label->OnChanged = [text, label] {
        text->setText(FromWin(label->Caption));
        if (label->OneLine) text->setToolTip(text->text());
        // A label at the bottom of its page shows only when it has
        // something to say, and the page is laid out again without it.
        if (label->Align == ui::TAlign::Bottom && text->isHidden() != label->Caption.empty()) {
            text->setHidden(label->Caption.empty());
            // The layout request is posted, not sent, so the page is laid out when the event loop
            // next runs and not in the middle of the model's change.
            if (text->parentWidget())
                QCoreApplication::postEvent(text->parentWidget(), new QEvent(QEvent::LayoutRequest));
        }
    };
    // Drawn once at binding, so that a bottom label with an empty caption starts hidden.
    label->OnChanged();
    return text;
}

QWidget* BindEdit(TBindContext& c, ui::TControl& control, QWidget* parent) {
    auto* edit = static_cast<ui::TEdit*>(&control);
    ui::TForm& form = c.Form;
    auto* line = new QLineEdit(FromBytes(edit->Text), parent);
    // textEdited comes only from the user's typing, not from setText, so the text OnChanged puts
    // in is not sent back to the model as an edit.
    QObject::connect(line, &QLineEdit::textEdited, line, [&form, edit](const QString& text) {
        form.Handle([&] { edit->SetText(ToBytes(text)); });
    });
    QObject::connect(line, &QLineEdit::returnPressed, line, [&form, edit] { form.Handle([&] { edit->PressEnter(); }); });
    edit->OnChanged = [line, edit] {
        const QString shown = FromBytes(edit->Text);
        // setText moves the caret to the end and drops the undo history, so it is called only when
        // the text really differs. While the user types, the model normally holds the same text
        // already.
        if (line->text() != shown) line->setText(shown);
        line->setEnabled(edit->Enabled);
    };
    return line;
}

QWidget* BindButton(TBindContext& c, ui::TControl& control, QWidget* parent) {
    auto* button = static_cast<ui::TButton*>(&control);
    ui::TForm& form = c.Form;
    auto* push = new QPushButton(FromWin(button->Caption), parent);
    // Whether the button clicks or opens a menu is settled here, once. A button whose items arrive
    // only later must have OpensMenu set by now, or it stays a plain push button.
    if (button->MenuItems.empty() && !button->OpensMenu) {
        QObject::connect(push, &QPushButton::clicked, push, [&form, button] {
            form.Handle([&] { button->Click(); });
        });
    } else {
        // A menu of the model's items, made as it opens.
        auto* menu = new QMenu(push);
        push->setMenu(menu);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [&form, button, menu, push] {
            menu->clear();
            for (int i = 0; i < static_cast<int>(button->MenuItems.size()); ++i) {
                QAction* item = menu->addAction(FromWin(button->MenuItems[static_cast<size_t>(i)]));
                item->setCheckable(true);
                item->setChecked(i == button->MenuTicked);
                // Chosen once the menu has closed: the choice may change the menu's button.
                QObject::connect(item, &QAction::triggered, menu, [&form, button, i, push] {
                    // The button is the timer's context, so a choice still waiting is dropped if
                    // the button is destroyed first. The index i is copied, as the menu's actions
                    // may be gone by then.
                    QTimer::singleShot(0, push, [&form, button, i] { form.Handle([&] { button->Choose(i); }); });
                });
            }
        });
    }
    button->OnChanged = [push, button] {
        push->setEnabled(button->Enabled);
        push->setText(FromWin(button->Caption));
    };
    return push;
}

QWidget* BindCheckBox(TBindContext&, ui::TControl& control, QWidget* parent) {
    auto* check = static_cast<ui::TCheckBox*>(&control);
    auto* box = new QCheckBox(FromWin(check->Caption), parent);
    box->setChecked(check->Checked);
    // toggled is emitted for setChecked as well as for the user's click. The model's value tells
    // them apart: when OnChanged draws it, both are equal and OnClick is not run.
    QObject::connect(box, &QCheckBox::toggled, box, [check](bool on) {
        if (check->Checked == on) return;  // the model's own change, drawn
        check->Checked = on;
        if (check->OnClick) check->OnClick();
    });
    check->OnChanged = [box, check] {
        box->setChecked(check->Checked);
        box->setText(FromWin(check->Caption));
    };
    return box;
}

QWidget* BindListing(TBindContext&, ui::TControl& control, QWidget* parent) {
    auto* view = static_cast<ui::TTextView*>(&control);
    // Listings: one row a line, drawn on demand.
    auto* list = new TLineList(*view, parent);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    list->setFont(fixed);
    // What the list has drawn so far, compared with the model's counters at each OnChanged so that
    // only the needed part is redrawn. The all-ones and -1 starts make the first call draw
    // everything; Scroll starts at 0, so the view does not jump until a scroll is asked for.
    struct TShown {
        uint64_t Lines = ~uint64_t{0}, Links = ~uint64_t{0}, Scroll = 0;
        int Made = -1;
    };
    auto shown = std::make_shared<TShown>();
    view->OnChanged = [list, view, shown] {
        // More lines made without a new Version only need a repaint.
        if (shown->Made != view->MadeLines) {
            shown->Made = view->MadeLines;
            list->viewport()->update();
        }
        // ShowLines stands for a change of links too, so both versions are noted; otherwise
        // ShowLinks would run again at the next call for nothing.
        if (shown->Lines != view->Version) {
            shown->Lines = view->Version;
            shown->Links = view->LinkVersion;
            list->ShowLines();
        } else if (shown->Links != view->LinkVersion) {
            shown->Links = view->LinkVersion;
            list->ShowLinks();
        }
        // Scrolling comes last, when the list already knows the new lines that the top line refers
        // to.
        if (shown->Scroll != view->ScrollVersion) {
            shown->Scroll = view->ScrollVersion;
            list->ShowTopLine();
        }
    };
    return list;
}

// The model counts in its own offsets and the editor in positions of the screen text; the
// TScreenLines object translates both ways. OnChanged carries text, error mark and selection to
// the editor, and the signal handlers below carry the caret, edits and clicks back.
QWidget* BindSourceText(TBindContext& c, ui::TControl& control, QWidget* parent) {
    auto* view = static_cast<ui::TTextView*>(&control);
    // The source view: a text with a caret and a selection, the line
    // numbers beside it; an editor unless the view is read-only.
    auto* text = new TSourceEdit(parent);
    text->setReadOnly(view->ReadOnly);
    text->setLineWrapMode(view->WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    text->setVerticalScrollBarPolicy(view->ScrollBars == ui::TScrollBars::None ? Qt::ScrollBarAlwaysOff
                                                                             : Qt::ScrollBarAsNeeded);
    text->setHorizontalScrollBarPolicy(view->ScrollBars == ui::TScrollBars::Both ? Qt::ScrollBarAsNeeded
                                                                                : Qt::ScrollBarAlwaysOff);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    text->setFont(fixed);
    // A tab is four spaces wide in the fixed font chosen above, so this must follow setFont.
    text->setTabStopDistance(4 * text->fontMetrics().horizontalAdvance(' '));
    // The context's Screens list owns this object. The lambdas hold a bare pointer, so the list
    // must outlive the editor.
    TScreenLines* screen = c.NewScreen();
    // The state shared by the lambdas lives on the heap, since they run long after this function
    // has returned. All ones is a version the model is not expected to have, so the first
    // OnChanged loads the text.
    auto shown = std::make_shared<uint64_t>(~uint64_t{0});
    auto applying = std::make_shared<bool>(false);
    auto marked = std::make_shared<uint64_t>(~uint64_t{0});
    view->OnChanged = [text, view, screen, shown, applying, marked] {
        // The text is replaced only for a new Version, because setPlainText discards the undo
        // history. It also emits textChanged at once; the applying flag keeps that from being
        // taken for the user's edit.
        if (*shown != view->Version) {
            *shown = view->Version;
            screen->Assign(view->Lines);
            *applying = true;
            text->setPlainText(screen->Text());
            *applying = false;
        }
        if (*marked != view->LinkVersion) {
            *marked = view->LinkVersion;
            // A negative ErrorStart means there is no error, and the old mark is taken away.
            if (view->ErrorStart < 0) text->MarkError(-1, 0);
            else {
                const int start = screen->Position(view->ErrorStart);
                // Both ends are translated separately, as a character may differ in length between
                // model and screen. A mark is at least one position long: an error at 10 of length
                // 0 gives 0, raised to 1, so it can still be seen.
                text->MarkError(start, std::max(1, screen->Position(view->ErrorStart + view->ErrorLength) - start),
                                FromWin(view->ErrorNote));
            }
        }
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(screen->Position(view->SelStart));
        // The first setPosition placed the anchor, and KeepAnchor stretches the selection from
        // there. The sum is taken as long long so that it cannot overflow an int.
        cursor.setPosition(screen->Position(static_cast<long long>(view->SelStart) + view->SelLength),
                           QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        // A handler asks for the focus once (after an error); later
        // loads leave it where the user put it.
        if (view->Focused) {
            text->setFocus();
            view->Focused = false;
        }
    };
    // The first drawing happens before the signals below are connected, so loading the text does
    // not write a caret or an edit back into the model.
    view->OnChanged();
    // The model knows where the user put the caret, so that drawing it
    // again leaves it there.
    QObject::connect(text, &QPlainTextEdit::cursorPositionChanged, text, [text, view, screen] {
        const QTextCursor cursor = text->textCursor();
        const long long start = screen->Offset(cursor.selectionStart());
        view->SelStart = static_cast<int>(start);
        view->SelLength = static_cast<int>(screen->Offset(cursor.selectionEnd()) - start);
    });
    // The capture binds to the form itself and not to the context c, which is only a parameter
    // here.
    QObject::connect(text, &QPlainTextEdit::textChanged, text, [&form = c.Form, text, view, screen, shown, applying] {
        if (*applying || view->ReadOnly) return;
        form.Handle([&] {
            // The editor already shows this text. Noting the version the edit produced keeps a
            // later OnChanged from loading it again and losing the undo history.
            view->Edit(screen->Edited(text->toPlainText()));
            *shown = view->Version;
        });
    });
    // A click that selects nothing puts the caret on a lexeme: the
    // pages show what came from it.
    text->viewport()->installEventFilter(new TEventHook(text, [text, view, screen](QEvent* event) {
        // This is watched on the viewport, as that is where Qt delivers the mouse. After dragging
        // out a selection, the release is not a click and the model is not told.
        if (event->type() == QEvent::MouseButtonRelease && !text->textCursor().hasSelection())
            view->ClickAt(static_cast<int>(screen->Offset(text->textCursor().position())));
        return false;
    }));
    return text;
}

QWidget* BindStringGrid(TBindContext& c, ui::TControl& control, QWidget* parent) {
    auto* grid = static_cast<ui::TStringGrid*>(&control);
    ui::TForm& form = c.Form;
    auto* table = new QTableView(parent);
    auto* model = new TGridModel(*grid, table);
    model->OnEdit = [&form, grid](int col, int row, std::string text) {
        form.Handle([&] { grid->EditCell(col, row, text); });
    };
    table->setModel(model);
    table->verticalHeader()->hide();
    table->setEditTriggers(grid->EditableColumns.empty() ? QAbstractItemView::NoEditTriggers
                                                         : QAbstractItemView::AllEditTriggers);
    table->setSelectionMode(grid->RangeSelect ? QAbstractItemView::ContiguousSelection
                                              : QAbstractItemView::SingleSelection);
    // A row is a record (a lexeme, a stage, a rule): chosen, copied whole.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(grid->GridLinesHorizontal || grid->GridLinesVertical);
    table->horizontalHeader()->setSectionsMovable(false);
    table->horizontalHeader()->setSectionResizeMode(grid->ColSizing ? QHeaderView::Interactive
                                                                    : QHeaderView::Fixed);
    auto applying = std::make_shared<bool>(false);
    auto shownSelection = std::make_shared<uint64_t>(0);
    // The user's own click or key: the rows they chose stay as Qt selected
    // them (a Shift range included), whatever the link selects here.
    auto userChoice = std::make_shared<bool>(false);
    // Column widths are the model's at the grid's own text size, and grow
    // with the zoom as the text does.
    const double basePoints = table->font().pointSizeF();
    auto applyWidths = [table, grid, basePoints] {
        const double scale = std::max(1.0, table->font().pointSizeF() / basePoints);
        for (int c = 0; c < grid->ColCount() && c < static_cast<int>(grid->ColWidths.size()); ++c)
            table->setColumnWidth(c, static_cast<int>(grid->ColWidths[c] * scale + 0.5));
        // Set only when it changes: Qt walks every row of a grid (a million
        // lexemes) to set it.
        const int rowHeight = table->fontMetrics().height() + 6;
        if (table->verticalHeader()->defaultSectionSize() != rowHeight)
            table->verticalHeader()->setDefaultSectionSize(rowHeight);
    };
    grid->OnChanged = [table, model, grid, applying, shownSelection, userChoice, applyWidths] {
        *applying = true;
        model->Refresh();
        applyWidths();
        const int row = grid->SelectedRow - grid->FixedRows;
        if (*userChoice) {
            // The row the user chose is current already.
        } else if (grid->SelectedRow >= grid->FixedRows && row < model->rowCount()) {
            table->setCurrentIndex(model->index(row, 0));
            // A new link selects its rows whole, so a row stands out in every
            // column; the user's own selection stays until the next link.
            const int last = std::min(grid->SelectedLast - grid->FixedRows, model->rowCount() - 1);
            if (*shownSelection != grid->SelectionVersion && last >= row)
                table->selectionModel()->select(QItemSelection(model->index(row, 0),
                                                               model->index(last, model->columnCount() - 1)),
                                                QItemSelectionModel::ClearAndSelect);
            // A hidden view is laid out only when it shows (see below).
            if (table->isVisible()) table->scrollTo(model->index(row, 0));
        } else if (*shownSelection != grid->SelectionVersion) {
            // A link that points at no row leaves none selected.
            table->selectionModel()->clearSelection();
        }
        *shownSelection = grid->SelectionVersion;
        *applying = false;
    };
    grid->OnChanged();
    // A new current row is the user's choice only while their click or
    // key is handled (Qt also sets one when the grid gets the focus).
    auto userInput = std::make_shared<bool>(false);
    auto markUserInput = [userInput] {
        *userInput = true;
        QTimer::singleShot(0, [userInput] { *userInput = false; });
    };
    table->viewport()->installEventFilter(new TEventHook(table, [markUserInput](QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress) markUserInput();
        return false;
    }));
    table->installEventFilter(new TEventHook(table, [table, model, markUserInput, applyWidths](QEvent* event) {
        if (event->type() == QEvent::Show && table->currentIndex().isValid()) table->scrollTo(table->currentIndex());
        if (event->type() == QEvent::FontChange) applyWidths();
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event) == QKeySequence::Copy) {
            QApplication::clipboard()->setText(model->Tsv(table->selectionModel()->selectedIndexes()));
            return true;
        }
        if (event->type() == QEvent::KeyPress) markUserInput();
        return false;
    }));
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, table, [&form, table, model, grid](const QPoint& at) {
        QMenu menu(table);
        if (const QModelIndex cell = table->indexAt(at); cell.isValid() && grid->OnCellAction) {
            const int col = cell.column(), row = cell.row() + grid->FixedRows;
            QObject::connect(menu.addAction(FromWin(grid->CellActionCaption())), &QAction::triggered, table,
                             [&form, grid, col, row] { form.Handle([&] { grid->CellAction(col, row); }); });
            menu.addSeparator();
        }
        const auto copy = [table, model] {
            QApplication::clipboard()->setText(model->Tsv(table->selectionModel()->selectedIndexes()));
        };
        AddCopyEntries(menu, table, copy, [table] { table->selectAll(); });
        AddSaveEntry(menu, table, TText::QtSaveCsv, QStringLiteral("CSV (*.csv)"),
                     [&form, model](const std::string& file) { form.Handle([&] { model->SaveCsv(file); }); });
        menu.exec(table->viewport()->mapToGlobal(at));
    });
    QObject::connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, table,
                     [&form, grid, applying, userInput, userChoice](const QModelIndex& current) {
                         if (*applying || !current.isValid() || !*userInput) return;
                         *applying = *userChoice = true;
                         form.Handle([&] { grid->ClickRow(current.row() + grid->FixedRows); });
                         *applying = *userChoice = false;
                     });
    return table;
}

// Works like the grid with a simpler selection: Version decides when the rows are rebuilt,
// MadeBefore when a repaint is enough, and applying keeps the model's own selection from coming
// back as a click.
QWidget* BindTreeView(TBindContext& c, ui::TControl& control, QWidget* parent) {
    auto* tree = static_cast<ui::TTreeView*>(&control);
    ui::TForm& form = c.Form;
    auto* view = new TTreeList(*tree, parent);
    auto shown = std::make_shared<uint64_t>(~uint64_t{0});
    auto applying = std::make_shared<bool>(false);
    auto made = std::make_shared<int>(-1);
    tree->OnChanged = [view, tree, shown, applying, made] {
        if (*made != tree->MadeBefore) {
            *made = tree->MadeBefore;
            view->viewport()->update();
        }
        *applying = true;
        if (*shown != tree->Version) {
            *shown = tree->Version;
            view->Rows()->Refresh();
        }
        // The rows were refreshed first, because the node's row depends on them. With no node
        // selected, or a negative row from RowOf, the current row is left as it is.
        const int row = tree->Selected == ui::TTreeView::None ? -1 : view->Rows()->RowOf(tree->Selected);
        if (row >= 0) {
            view->setCurrentIndex(view->Rows()->index(row));
            if (view->isVisible()) view->scrollTo(view->Rows()->index(row));
        }
        *applying = false;
    };
    view->installEventFilter(new TEventHook(view, [view](QEvent* event) {
        if (event->type() == QEvent::Show && view->currentIndex().isValid()) view->scrollTo(view->currentIndex());
        return false;
    }));
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [&form, view, tree, applying](const QModelIndex& current) {
                         // The list's own UserInput flag must be set, so a current row that Qt
                         // picks by itself, as on getting the focus, is not a click.
                         if (*applying || !current.isValid() || !view->UserInput) return;
                         *applying = true;
                         form.Handle([&] { tree->Click(view->Rows()->NodeAt(current.row())); });
                         *applying = false;
                     });
    return view;
}

// A text view is a listing (one row a line, drawn on demand) unless it
// scrolls both ways: the source, with a caret and a selection.
QWidget* BindTextView(TBindContext& c, ui::TControl& control, QWidget* parent) {
    if (static_cast<ui::TTextView&>(control).ScrollBars != ui::TScrollBars::Both) return BindListing(c, control, parent);
    return BindSourceText(c, control, parent);
}

QWidget* BindTrackBar(TBindContext& c, ui::TControl& control, QWidget* parent) {
    auto* track = static_cast<ui::TTrackBar*>(&control);
    ui::TForm& form = c.Form;
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // Only the user's moves go to the model; the model's own are shown.
    QObject::connect(slider, &QSlider::valueChanged, slider, [&form, track](int value) {
        if (value != track->Position) form.Handle([&] { track->MoveTo(value); });
    });
    track->OnChanged = [slider, track] {
        // Signals are blocked because setRange may clamp the old value. Going from 80 to a range
        // of 0 to 50 would emit 50 and move the model before its own Position is set.
        const QSignalBlocker quiet(slider);
        slider->setRange(static_cast<int>(track->Min), static_cast<int>(track->Max));
        slider->setValue(static_cast<int>(track->Position));
        // A page is a twentieth of the range: 50 for 0 to 1000. For 0 to 10 the division gives 0,
        // so it is raised to 1 and the page keys still move the slider.
        slider->setPageStep(std::max(1, static_cast<int>((track->Max - track->Min) / 20)));
        slider->setEnabled(track->Enabled);
    };
    track->OnChanged();
    return slider;
}

// A timer shows nothing: a hidden widget holds the clock.
QWidget* BindTimer(TBindContext& c, ui::TControl& control, QWidget* parent) {
    auto* timer = static_cast<ui::TTimer*>(&control);
    ui::TForm& form = c.Form;
    auto* holder = new QWidget(parent);
    holder->hide();
    auto* clock = new QTimer(holder);
    QObject::connect(clock, &QTimer::timeout, holder, [&form, timer] { form.Handle([&] { timer->Tick(); }); });
    timer->OnChanged = [clock, timer] {
        // start() on a running timer begins the wait anew, so it is called only when the clock is
        // stopped or the interval differs. Otherwise frequent OnChanged calls could keep putting
        // off the tick.
        if (!timer->Active) clock->stop();
        else if (!clock->isActive() || clock->interval() != timer->Interval) clock->start(timer->Interval);
    };
    timer->OnChanged();
    return holder;
}

QWidget* BindPicture(TBindContext& c, ui::TControl& control, QWidget* parent) {
    auto* picture = static_cast<ui::TPictureView*>(&control);
    auto* view = new TPictureWidget(c.Form, *picture, parent);
    picture->OnChanged = [view] { view->ShowModel(); };
    view->ShowModel();
    return view;
}

using TBinder = QWidget* (*)(TBindContext&, ui::TControl&, QWidget*);
// One row of the table that Bind looks in. A null Bind marks a kind that has no widget.
struct TBinderRow {
    ui::TControlKind Kind;
    TBinder Bind;
};

// A form or a splitter gets no widget of its own: the window is the form's,
// and aligned controls beside splitters share one splitter (TQtWindow).
constexpr TBinderRow kBinders[] = {
    {ui::TControlKind::Plain, BindPlain},
    {ui::TControlKind::Form, nullptr},
    {ui::TControlKind::PageControl, BindPageControl},
    {ui::TControlKind::TabSheet, BindTabSheet},
    {ui::TControlKind::GroupBox, BindGroupBox},
    {ui::TControlKind::Label, BindLabel},
    {ui::TControlKind::Edit, BindEdit},
    {ui::TControlKind::Button, BindButton},
    {ui::TControlKind::CheckBox, BindCheckBox},
    {ui::TControlKind::Splitter, nullptr},
    {ui::TControlKind::TextView, BindTextView},
    {ui::TControlKind::StringGrid, BindStringGrid},
    {ui::TControlKind::TreeView, BindTreeView},
    {ui::TControlKind::TrackBar, BindTrackBar},
    {ui::TControlKind::Timer, BindTimer},
    {ui::TControlKind::Picture, BindPicture},
};
// Bind uses the kind's number as the index, so the rows must stand in the order of the kinds, one
// for each. A new kind needs its row at the matching place.
static_assert(KeyedInOrder(kBinders, &TBinderRow::Kind, ui::ControlKindCount));

}  // namespace

// Each object is allocated on its own, so the pointer handed out stays valid when the vector
// grows.
TScreenLines* TBindContext::NewScreen() {
    Screens.push_back(std::make_unique<TScreenLines>());
    return Screens.back().get();
}

QWidget* Bind(TBindContext& context, ui::TControl& control, QWidget* parent) {
    // The kind is not checked against the table's bounds here; the assertion above covers the
    // declared kinds.
    const TBinder bind = kBinders[static_cast<int>(control.Kind())].Bind;
    return bind ? bind(context, control, parent) : nullptr;
}

}  // namespace qtui
