#include "QtWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <algorithm>

#include "Binders.h"
#include "PaneWidths.h"
#include "ScreenText.h"

namespace qtui {

TQtWindow::TQtWindow(ui::TForm& form, QSize designClient) : Form(form) {
    setWindowTitle(FromWin(form.Caption));
    // The layout was made for a small dialog font of 8 points.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    setFont(font);
    Layout.SetDesign(this, designClient);
    installEventFilter(this);
    setAcceptDrops(true);
    Build();
    // The frame is about 8 pixels wider and 27 higher than the client.
    move(form.Bounds.Left, form.Bounds.Top);
    resize(designClient);
    form.OnChanged = [this] {
        if (Form.Terminated) close();
        // A deliberate fault is told in the title.
        if (const QString title = FromWin(Form.Caption); title != windowTitle()) setWindowTitle(title);
        FormChanged();
    };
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

bool TQtWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && Layout.IsContainer(widget))
            Layout.Layout(widget, [this](const ui::TControl& c) { return WidgetOf(c); });
    }
    return QWidget::eventFilter(watched, event);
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
        if (control->ShowHint) {
            // The hint follows the model, as its other texts do.
            widget->setToolTip(FromWin(control->Hint));
            control->OnChanged = [shown = std::move(control->OnChanged), widget, control] {
                if (shown) shown();
                const QString hint = FromWin(control->Hint);
                if (widget->toolTip() != hint) widget->setToolTip(hint);
            };
        }
        widget->setEnabled(control->Enabled);
        // A control is a container for the controls placed in it.
        Layout.SetDesign(widget, QSize(control->Bounds.Width, control->Bounds.Height));
        widget->installEventFilter(this);
        const bool sheet = control->Kind() == ui::TControlKind::TabSheet;
        if (auto* splitter = qobject_cast<QSplitter*>(widget->parentWidget())) {
            // The sides start at their widths and the middle takes what is
            // left (set at the first layout); every pane then shares in
            // what the window grows.
            const int at = splitter->indexOf(widget);
            splitter->setStretchFactor(at, 1);
            Layout.AddPane(splitter, at, control->Align == ui::TAlign::Client ? 0 : control->Bounds.Width);
        } else if (!sheet) {
            Layout.AddChild(parent, control);
        }
        if (control->Align == ui::TAlign::None && !sheet)
            widget->setGeometry(control->Bounds.Left, control->Bounds.Top, control->Bounds.Width,
                                control->Bounds.Height);
    }
    SetTabOrder();
    for (const ui::TForm::TShortcut& s : Form.Shortcuts) {
        auto* key = new QShortcut(QKeySequence(QString::fromLatin1(s.Keys.c_str())), this);
        key->setContext(Qt::WindowShortcut);
        QObject::connect(key, &QShortcut::activated, this, [this, keys = s.Keys] { Form.PressKeys(keys); });
    }
    for (QSplitter* splitter : findChildren<QSplitter*>()) FitPanesToText(splitter);
    // Tab sheets are laid out for the page control's client area.
    for (ui::TControl* control : Form.Controls)
        if (control->Kind() == ui::TControlKind::TabSheet)
            Layout.SetDesign(Widgets[control],
                             QSize(control->Parent->Bounds.Width - 8, control->Parent->Bounds.Height - 28));
}

// Tab goes through the controls as the form orders them: a container's
// controls by their tab order, each container's before the next control of
// its parent.
void TQtWindow::SetTabOrder() {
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
}

QWidget* TQtWindow::Create(ui::TControl& control, QWidget* parent) {
    if (control.Kind() == ui::TControlKind::Splitter) return nullptr;
    // Aligned controls of a container that has splitters go into one
    // horizontal splitter that fills the container.
    const bool hasSplitter = std::any_of(Form.Controls.begin(), Form.Controls.end(), [&](ui::TControl* c) {
        return c->Parent == control.Parent && c->Kind() == ui::TControlKind::Splitter;
    });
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
            Layout.AddChild(parent, Hosts.back().get());
            Widgets[Hosts.back().get()] = splitter;
        }
        parent = splitter;
    }
    TBindContext context{Form, Screens};
    return Bind(context, control, parent);
}

}  // namespace qtui
