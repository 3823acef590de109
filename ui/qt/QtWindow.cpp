#include "QtWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "Button.h"
#include "StagesForm.h"
#include "Edit.h"
#include "PageControl.h"
#include "LineList.h"
#include "QtModels.h"
#include "TreeRows.h"
#include "ScreenText.h"
#include "StringGrid.h"
#include "TextView.h"
#include "TreeView.h"

namespace qtui {

namespace {

// Hands the events of the object it watches to a function, which may take
// them (true) or let them go on.
class TEventHook : public QObject {
public:
    TEventHook(QObject* parent, std::function<bool(QEvent*)> hook) : QObject(parent), Hook(std::move(hook)) {}
    bool eventFilter(QObject*, QEvent* event) override { return Hook(event); }

private:
    std::function<bool(QEvent*)> Hook;
};

}  // namespace

void TQtMessages::Show(ui::TMessageKind kind, const std::string& text) {
    const QMessageBox::Icon icon = kind == ui::TMessageKind::Warning ? QMessageBox::Warning
                                   : kind == ui::TMessageKind::Error ? QMessageBox::Critical
                                                                     : QMessageBox::Information;
    QMessageBox box(icon, QApplication::applicationDisplayName(), FromWin(text), QMessageBox::Ok, Parent);
    box.exec();
}

std::optional<std::string> TQtOpenDialog::Execute(const ui::TOpenDialogOptions& options) {
    QFileDialog dialog(Parent);
    QStringList filters;
    const QStringList parts = QString::fromStdString(options.Filter).split('|');
    // A pattern "*.*" is meant for every file: here it is "*", which also
    // shows names without a dot.
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << QString(parts[i]).replace("(*.*)", "(*)");
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromStdString(options.DefaultExt));
    dialog.setFileMode(options.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setSizeGripEnabled(options.EnableSizing);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return ToBytes(dialog.selectedFiles().first());
}

QIcon ProgramIcon(QChar letter, QColor color) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(QPen(color.darker(160), 2));
    p.drawRoundedRect(1, 1, 30, 30, 5, 5);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(24);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString(letter));
    return QIcon(pixmap);
}

namespace {

const char* ProgramName = "";

// Qt ends the program on a fatal message (no display to connect to, no
// platform plugin); it ends here with our line and status instead.
void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s: %s\n", ProgramName, text.toLocal8Bit().constData());
        return;
    }
    std::fprintf(stderr, "%s: cannot open the window: %s\n", ProgramName, text.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(2);
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(const char* program, const char* name) {
    ProgramName = program;
    qInstallMessageHandler(OnQtMessage);
    // Qt keeps references to these for the life of the application.
    static int argc = 1;
    static char programName[64];
    std::snprintf(programName, sizeof programName, "%s", program);
    static char* argv[] = {programName, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(name);
    QApplication::setApplicationDisplayName(name);
    return app;
}

bool HaveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

TQtWindow::TQtWindow(ui::TForm& form, QSize designClient) : Form(form) {
    setWindowTitle(FromWin(form.Caption));
    // The layout was made for a small dialog font of 8 points.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    setFont(font);
    Containers[this].Design = designClient;
    installEventFilter(this);
    setAcceptDrops(true);
    Build();
    // The frame is about 8 pixels wider and 27 higher than the client.
    move(form.Bounds.Left, form.Bounds.Top);
    resize(designClient);
    form.OnChanged = [this] {
        if (Form.Terminated) close();
        WatchLoadedFile();
    };
    if (auto* stages = dynamic_cast<ui::TStagesForm*>(&form)) {
        Watcher = new QFileSystemWatcher(this);
        QObject::connect(Watcher, &QFileSystemWatcher::fileChanged, this, [this, stages](const QString& file) {
            // Saved by another editor: every stage again, as if loaded.
            if (!stages->ReloadOnChange || ToBytes(file) != stages->LoadedFile) return;
            Form.Handle([&] { stages->BtnLoad.Click(); });
        });
        // The option sits in the source view's context menu.
        if (auto* source = qobject_cast<QPlainTextEdit*>(WidgetOf(stages->ListIdents))) {
            source->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(source, &QWidget::customContextMenuRequested, source, [this, source, stages](QPoint at) {
                std::unique_ptr<QMenu> menu(source->createStandardContextMenu());
                menu->addSeparator();
                QAction* reload = menu->addAction(QString::fromUtf8("Перезагружать при изменении файла"));
                reload->setCheckable(true);
                reload->setChecked(stages->ReloadOnChange);
                QObject::connect(reload, &QAction::toggled, source, [this, stages](bool on) {
                    stages->ReloadOnChange = on;
                    WatchLoadedFile();
                });
                menu->exec(source->viewport()->mapToGlobal(at));
            });
        }
    }
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w))
            Zoomed.emplace_back(w, w->font().pointSize());
    SetZoom(QSettings(QStringLiteral("tarvek"), QApplication::applicationName()).value("zoom", 0).toInt());
}

void TQtWindow::WatchLoadedFile() {
    auto* stages = dynamic_cast<ui::TStagesForm*>(&Form);
    if (!Watcher || !stages) return;
    const QString file = QString::fromStdString(stages->LoadedFile);
    const QStringList watched = Watcher->files();
    if (!stages->ReloadOnChange || file.isEmpty()) {
        if (!watched.isEmpty()) Watcher->removePaths(watched);
        return;
    }
    // An editor that saves by renaming leaves a new file: watched again.
    if (watched != QStringList{file}) {
        if (!watched.isEmpty()) Watcher->removePaths(watched);
        Watcher->addPath(file);
    }
}

void TQtWindow::SetZoom(int points) {
    ZoomPoints = std::clamp(points, -4, 24);
    for (auto [widget, size] : Zoomed) {
        QFont font = widget->font();
        font.setPointSize(std::max(size + ZoomPoints, 4));
        widget->setFont(font);
        if (auto* list = dynamic_cast<TLineList*>(widget)) list->ShowLines();
    }
}

TQtWindow::~TQtWindow() {
    Form.OnChanged = nullptr;
    for (ui::TControl* c : Form.Controls) c->OnChanged = nullptr;
}

QWidget* TQtWindow::WidgetOf(const ui::TControl& control) const {
    auto it = Widgets.find(&control);
    return it == Widgets.end() ? nullptr : it->second;
}

namespace {

// The local file a drag brings, or nothing.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile()) return {};
    return data->urls().first().toLocalFile();
}

}  // namespace

void TQtWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (Form.OnDropFile && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TQtWindow::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty() || !Form.OnDropFile) return;
    event->acceptProposedAction();
    Form.Handle([&] { Form.OnDropFile(ToBytes(file)); });
}

void TQtWindow::closeEvent(QCloseEvent* event) {
    if (!Form.Terminated && Form.OnClose) Form.OnClose();
    event->accept();
}

QWidget* TQtWindow::ContainerOf(const ui::TControl& control) {
    if (!control.Parent || control.Parent == &Form) return this;
    return Widgets.at(control.Parent);
}

void TQtWindow::Build() {
    for (ui::TControl* control : Form.Controls) {
        QWidget* parent = ContainerOf(*control);
        QWidget* widget = Create(*control, parent);
        if (!widget) continue;
        Widgets[control] = widget;
        if (control->ShowHint && !control->Hint.empty()) widget->setToolTip(FromWin(control->Hint));
        widget->setEnabled(control->Enabled);
        // A control is a container for the controls placed in it.
        Containers[widget].Design = QSize(control->Bounds.Width, control->Bounds.Height);
        widget->installEventFilter(this);
        if (auto* splitter = qobject_cast<QSplitter*>(widget->parentWidget())) {
            // The sides start at their widths and the middle takes what is
            // left (set at the first layout, see Layout); every pane then
            // shares in what the window grows.
            const int at = splitter->indexOf(widget);
            splitter->setStretchFactor(at, 1);
            std::vector<int>& widths = SplitterWidths[splitter];
            widths.resize(static_cast<size_t>(at) + 1, 0);
            widths[static_cast<size_t>(at)] = control->Align == ui::TAlign::Client ? 0 : control->Bounds.Width;
        } else if (!dynamic_cast<ui::TTabSheet*>(control)) {
            Containers[parent].Children.push_back(control);
        }
        if (control->Align == ui::TAlign::None && !dynamic_cast<ui::TTabSheet*>(control))
            widget->setGeometry(control->Bounds.Left, control->Bounds.Top, control->Bounds.Width,
                                control->Bounds.Height);
    }
    // Tab goes through the controls as the form orders them: a container's
    // controls by their tab order, each container's before the next
    // control of its parent.
    std::map<const ui::TControl*, std::vector<ui::TControl*>> children;
    for (ui::TControl* control : Form.Controls) children[control->Parent ? control->Parent : &Form].push_back(control);
    for (auto& [parent, list] : children)
        std::stable_sort(list.begin(), list.end(),
                         [](const ui::TControl* a, const ui::TControl* b) { return a->TabOrder < b->TabOrder; });
    std::vector<const ui::TControl*> pending{&Form};
    QWidget* previous = nullptr;
    while (!pending.empty()) {
        const ui::TControl* control = pending.back();
        pending.pop_back();
        if (QWidget* widget = WidgetOf(*control); widget && (widget->focusPolicy() & Qt::TabFocus)) {
            if (previous) QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
        const std::vector<ui::TControl*>& inner = children[control];
        pending.insert(pending.end(), inner.rbegin(), inner.rend());
    }
    // Tab sheets are laid out for the page control's client area.
    for (ui::TControl* control : Form.Controls)
        if (auto* sheet = dynamic_cast<ui::TTabSheet*>(control))
            Containers[Widgets[sheet]].Design =
                QSize(sheet->Parent->Bounds.Width - 8, sheet->Parent->Bounds.Height - 28);
}

QWidget* TQtWindow::Create(ui::TControl& control, QWidget* parent) {
    // Aligned controls of a container that has splitters go into one
    // horizontal splitter that fills the container.
    const bool hasSplitter = std::any_of(Form.Controls.begin(), Form.Controls.end(), [&](ui::TControl* c) {
        return c->Parent == control.Parent && dynamic_cast<ui::TSplitter*>(c);
    });
    if (dynamic_cast<ui::TSplitter*>(&control)) return nullptr;
    if (hasSplitter && control.Align != ui::TAlign::None && control.Align != ui::TAlign::Bottom) {
        QSplitter* splitter = parent->findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly);
        if (!splitter) {
            splitter = new QSplitter(Qt::Horizontal, parent);
            splitter->setChildrenCollapsible(false);
            splitter->setHandleWidth(6);
            splitter->setStyleSheet(QStringLiteral(
                "QSplitter::handle { background: palette(mid); margin: 24px 2px; border-radius: 1px; }"));
            // A control of our own stands for the splitter in the layout.
            Hosts.push_back(std::make_unique<ui::TControl>());
            Hosts.back()->Align = ui::TAlign::Client;
            Containers[parent].Children.push_back(Hosts.back().get());
            Widgets[Hosts.back().get()] = splitter;
        }
        parent = splitter;
    }

    if (auto* pages = dynamic_cast<ui::TPageControl*>(&control)) {
        auto* tabs = new QTabWidget(parent);
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, pages](int index) {
            pages->ActivePageIndex = index;
            if (pages->OnChange) Form.Handle([&] { pages->OnChange(); });
        });
        pages->OnChanged = [tabs, pages] {
            if (tabs->currentIndex() != pages->ActivePageIndex) tabs->setCurrentIndex(pages->ActivePageIndex);
        };
        return tabs;
    }
    if (auto* sheet = dynamic_cast<ui::TTabSheet*>(&control)) {
        auto* page = new QWidget;
        static_cast<QTabWidget*>(parent)->addTab(page, FromWin(sheet->Caption));
        return page;
    }
    if (auto* group = dynamic_cast<ui::TGroupBox*>(&control)) return new QGroupBox(FromWin(group->Caption), parent);
    if (auto* label = dynamic_cast<ui::TLabel*>(&control)) {
        auto* text = new QLabel(FromWin(label->Caption), parent);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->OnChanged = [text, label] { text->setText(FromWin(label->Caption)); };
        return text;
    }
    if (auto* edit = dynamic_cast<ui::TEdit*>(&control)) {
        auto* line = new QLineEdit(FromBytes(edit->Text), parent);
        QObject::connect(line, &QLineEdit::textEdited, line, [this, edit](const QString& text) {
            Form.Handle([&] { edit->SetText(ToBytes(text)); });
        });
        edit->OnChanged = [line, edit] {
            const QString shown = FromBytes(edit->Text);
            if (line->text() != shown) line->setText(shown);
            line->setEnabled(edit->Enabled);
        };
        return line;
    }
    if (auto* button = dynamic_cast<ui::TButton*>(&control)) {
        auto* push = new QPushButton(FromWin(button->Caption), parent);
        QObject::connect(push, &QPushButton::clicked, push, [this, button] {
            Form.Handle([&] { button->Click(); });
        });
        button->OnChanged = [push, button] { push->setEnabled(button->Enabled); };
        return push;
    }
    if (auto* check = dynamic_cast<ui::TCheckBox*>(&control)) {
        auto* box = new QCheckBox(FromWin(check->Caption), parent);
        box->setChecked(check->Checked);
        QObject::connect(box, &QCheckBox::toggled, box, [check](bool on) { check->Checked = on; });
        check->OnChanged = [box, check] { box->setChecked(check->Checked); };
        return box;
    }
    if (auto* view = dynamic_cast<ui::TTextView*>(&control); view && view->ScrollBars != ui::TScrollBars::Both) {
        // Listings: one row a line, drawn on demand.
        auto* list = new TLineList(*view, parent);
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(9);
        list->setFont(fixed);
        struct TShown {
            uint64_t Lines = ~uint64_t{0}, Links = ~uint64_t{0}, Scroll = 0;
        };
        auto shown = std::make_shared<TShown>();
        view->OnChanged = [list, view, shown] {
            if (shown->Lines != view->Version) {
                shown->Lines = view->Version;
                shown->Links = view->LinkVersion;
                list->ShowLines();
            } else if (shown->Links != view->LinkVersion) {
                shown->Links = view->LinkVersion;
                list->ShowLinks();
            }
            if (shown->Scroll != view->ScrollVersion) {
                shown->Scroll = view->ScrollVersion;
                list->ShowTopLine();
            }
        };
        return list;
    }
    if (auto* view = dynamic_cast<ui::TTextView*>(&control)) {
        // The source view: a text with a caret and a selection.
        auto* text = new QPlainTextEdit(parent);
        text->setReadOnly(view->ReadOnly);
        text->setLineWrapMode(view->WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        text->setVerticalScrollBarPolicy(view->ScrollBars == ui::TScrollBars::None ? Qt::ScrollBarAlwaysOff
                                                                                 : Qt::ScrollBarAsNeeded);
        text->setHorizontalScrollBarPolicy(view->ScrollBars == ui::TScrollBars::Both ? Qt::ScrollBarAsNeeded
                                                                                    : Qt::ScrollBarAlwaysOff);
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(9);
        text->setFont(fixed);
        text->setTabStopDistance(4 * text->fontMetrics().horizontalAdvance(' '));
        Screens.push_back(std::make_unique<TScreenLines>());
        TScreenLines* screen = Screens.back().get();
        auto shown = std::make_shared<uint64_t>(~uint64_t{0});
        view->OnChanged = [text, view, screen, shown] {
            if (*shown != view->Version) {
                *shown = view->Version;
                screen->Assign(view->Lines);
                text->setPlainText(screen->Text());
            }
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(screen->Position(view->SelStart));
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
        view->OnChanged();
        // A click that selects nothing puts the caret on a lexeme: the
        // pages show what came from it.
        text->viewport()->installEventFilter(new TEventHook(text, [text, view, screen](QEvent* event) {
            if (event->type() == QEvent::MouseButtonRelease && !text->textCursor().hasSelection())
                view->ClickAt(static_cast<int>(screen->Offset(text->textCursor().position())));
            return false;
        }));
        return text;
    }
    if (auto* grid = dynamic_cast<ui::TStringGrid*>(&control)) {
        auto* table = new QTableView(parent);
        auto* model = new TGridModel(*grid, table);
        model->OnEdit = [this, grid](int col, int row, std::string text) {
            Form.Handle([&] { grid->EditCell(col, row, text); });
        };
        table->setModel(model);
        table->verticalHeader()->hide();
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        table->setEditTriggers(grid->EditableColumns.empty() ? QAbstractItemView::NoEditTriggers
                                                             : QAbstractItemView::AllEditTriggers);
        table->setSelectionMode(grid->RangeSelect ? QAbstractItemView::ContiguousSelection
                                                  : QAbstractItemView::SingleSelection);
        table->setShowGrid(grid->GridLinesHorizontal || grid->GridLinesVertical);
        table->horizontalHeader()->setSectionsMovable(false);
        table->horizontalHeader()->setSectionResizeMode(grid->ColSizing ? QHeaderView::Interactive
                                                                        : QHeaderView::Fixed);
        auto applying = std::make_shared<bool>(false);
        grid->OnChanged = [table, model, grid, applying] {
            *applying = true;
            model->Refresh();
            for (int c = 0; c < grid->ColCount() && c < static_cast<int>(grid->ColWidths.size()); ++c)
                table->setColumnWidth(c, grid->ColWidths[c]);
            const int row = grid->SelectedRow - grid->FixedRows;
            if (grid->SelectedRow >= grid->FixedRows && row < model->rowCount()) {
                table->setCurrentIndex(model->index(row, 0));
                // A hidden view is laid out only when it shows (see below).
                if (table->isVisible()) table->scrollTo(model->index(row, 0));
            }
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
        table->installEventFilter(new TEventHook(table, [table, model, markUserInput](QEvent* event) {
            if (event->type() == QEvent::Show && table->currentIndex().isValid()) table->scrollTo(table->currentIndex());
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event) == QKeySequence::Copy) {
                QApplication::clipboard()->setText(model->Tsv(table->selectionModel()->selectedIndexes()));
                return true;
            }
            if (event->type() == QEvent::KeyPress) markUserInput();
            return false;
        }));
        table->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(table, &QWidget::customContextMenuRequested, table, [this, table, model](const QPoint& at) {
            QMenu menu(table);
            menu.addAction(QString::fromUtf8("Копировать"), QKeySequence::Copy, table, [table, model] {
                QApplication::clipboard()->setText(model->Tsv(table->selectionModel()->selectedIndexes()));
            });
            menu.addAction(QString::fromUtf8("Выделить всё"), QKeySequence::SelectAll, table, [table] { table->selectAll(); });
            menu.addAction(QString::fromUtf8("Сохранить как CSV..."), table, [this, table, model] {
                const QString file = QFileDialog::getSaveFileName(table, {}, {}, QStringLiteral("CSV (*.csv)"), nullptr,
                                                                  QFileDialog::DontUseNativeDialog);
                if (file.isEmpty()) return;
                Form.Handle([&] { model->SaveCsv(ToBytes(file)); });
            });
            menu.exec(table->viewport()->mapToGlobal(at));
        });
        QObject::connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, table,
                         [this, grid, applying, userInput](const QModelIndex& current) {
                             if (*applying || !current.isValid() || !*userInput) return;
                             *applying = true;
                             Form.Handle([&] { grid->ClickRow(current.row() + grid->FixedRows); });
                             *applying = false;
                         });
        return table;
    }
    if (auto* tree = dynamic_cast<ui::TTreeView*>(&control)) {
        auto* view = new TTreeList(*tree, parent);
        auto shown = std::make_shared<uint64_t>(~uint64_t{0});
        auto applying = std::make_shared<bool>(false);
        tree->OnChanged = [view, tree, shown, applying] {
            *applying = true;
            if (*shown != tree->Version) {
                *shown = tree->Version;
                view->Rows()->Refresh();
            }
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
                         [this, view, tree, applying](const QModelIndex& current) {
                             if (*applying || !current.isValid() || !view->UserInput) return;
                             *applying = true;
                             Form.Handle([&] { tree->Click(view->Rows()->NodeAt(current.row())); });
                             *applying = false;
                         });
        return view;
    }
    return new QWidget(parent);
}

bool TQtWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Ctrl+Plus (or Ctrl+=), Ctrl+Minus and Ctrl+0 zoom the text of the views.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            const int k = key->key();
            const int zoom = k == Qt::Key_Plus || k == Qt::Key_Equal ? ZoomPoints + 1
                             : k == Qt::Key_Minus                    ? ZoomPoints - 1
                             : k == Qt::Key_0                        ? 0
                                                                     : INT32_MIN;
            if (zoom != INT32_MIN) {
                SetZoom(zoom);
                QSettings(QStringLiteral("tarvek"), QApplication::applicationName()).setValue("zoom", ZoomPoints);
                return true;
            }
        }
    }
    if (event->type() == QEvent::Resize) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && Containers.count(widget)) Layout(widget);
    }
    return QWidget::eventFilter(watched, event);
}

// Places the children of a container: aligned ones fill its sides and the
// rest of it; the others keep their distances to the sides they are
// anchored to.
void TQtWindow::Layout(QWidget* container) {
    TContainer& c = Containers[container];
    QRect client = container->contentsRect();
    if (auto* group = qobject_cast<QGroupBox*>(container)) {
        // Inside the frame, below the title, wherever the style draws them.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        client = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group);
        client = client.adjusted(2, 2, -2, -2);
    }
    const int dw = container->width() - c.Design.width();
    const int dh = container->height() - c.Design.height();
    QRect rest = client;
    // Controls at the bottom first: the others share what is above them.
    for (ui::TControl* child : c.Children) {
        auto it = Widgets.find(child);
        if (it == Widgets.end() || child->Align != ui::TAlign::Bottom) continue;
        it->second->setGeometry(rest.left(), rest.bottom() + 1 - child->Bounds.Height, rest.width(),
                                child->Bounds.Height);
        rest.setBottom(rest.bottom() - child->Bounds.Height);
    }
    for (ui::TControl* child : c.Children) {
        auto it = Widgets.find(child);
        if (it == Widgets.end()) continue;
        QWidget* w = it->second;
        const ui::TBounds& b = child->Bounds;
        switch (child->Align) {
        case ui::TAlign::Client:
            w->setGeometry(rest);
            if (auto* splitter = qobject_cast<QSplitter*>(w); splitter && SplitterWidths.count(splitter)) {
                // The design widths, once the splitter is wide enough for
                // them (a page not yet shown may be laid out smaller first).
                const std::vector<int> widths = SplitterWidths[splitter];
                int sides = 0;
                for (int width : widths) sides += width;
                const int handles = splitter->handleWidth() * (static_cast<int>(widths.size()) - 1);
                if (rest.width() < sides + handles + 20) break;
                SplitterWidths.erase(splitter);
                QList<int> sizes;
                for (int width : widths) sizes << (width > 0 ? width : std::max(rest.width() - sides - handles, 20));
                splitter->setSizes(sizes);
            }
            break;
        case ui::TAlign::Left:
            w->setGeometry(rest.left(), rest.top(), b.Width, rest.height());
            rest.setLeft(rest.left() + b.Width);
            break;
        case ui::TAlign::Right:
            w->setGeometry(rest.right() + 1 - b.Width, rest.top(), b.Width, rest.height());
            rest.setRight(rest.right() - b.Width);
            break;
        case ui::TAlign::Bottom: break;
        case ui::TAlign::None: {
            int left = b.Left, top = b.Top, width = b.Width, height = b.Height;
            const bool l = child->Anchors & ui::akLeft, r = child->Anchors & ui::akRight;
            const bool t = child->Anchors & ui::akTop, bo = child->Anchors & ui::akBottom;
            if (l && r) width += dw;
            else if (r) left += dw;
            if (t && bo) height += dh;
            else if (bo) top += dh;
            // The screen's font may be wider than the one the layout was
            // made for: a check box never cuts its caption.
            if (qobject_cast<QCheckBox*>(w)) width = std::max(width, w->sizeHint().width());
            w->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
            break;
        }
        }
    }
}

}  // namespace qtui
