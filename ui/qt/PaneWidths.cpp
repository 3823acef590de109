#include "PaneWidths.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "EventHook.h"
#include "LineList.h"

namespace qtui {

QList<int> SharedWidths(const QList<int>& need, int available) {
    const int n = static_cast<int>(need.size());
    QList<int> widths(n, 0);
    if (n == 0 || available <= 0) return widths;
    long long total = 0;
    for (int w : need) total += w;
    if (total <= available) {
        const int extra = static_cast<int>((available - total) / n);
        for (int i = 0; i < n; ++i) widths[i] = need[i] + extra;
        widths[n - 1] += static_cast<int>(available - total - static_cast<long long>(extra) * n);
        return widths;
    }
    const int share = available / n;
    long long given = 0, excess = 0;
    for (int i = 0; i < n; ++i) {
        widths[i] = std::min(need[i], share);
        given += widths[i];
        excess += need[i] - widths[i];
    }
    const long long rest = available - given;
    long long handed = 0;
    for (int i = 0; i < n && excess > 0; ++i) {
        const long long more = (need[i] - widths[i]) * rest / excess;
        widths[i] += static_cast<int>(more);
        handed += more;
    }
    // What rounding left goes to the pane that needs the most.
    const auto widest = std::max_element(need.begin(), need.end()) - need.begin();
    widths[widest] += static_cast<int>(rest - handed);
    return widths;
}

namespace {

// The listing a pane holds (the pane itself or inside its group box).
TLineList* ListingOf(QWidget* pane) {
    if (auto* list = dynamic_cast<TLineList*>(pane)) return list;
    for (QWidget* child : pane->findChildren<QWidget*>())
        if (auto* list = dynamic_cast<TLineList*>(child)) return list;
    return nullptr;
}

// Lays the panes out by their lines; false when a pane holds no listing or
// the splitter is not laid out yet.
bool Fit(QSplitter* splitter) {
    QList<int> need;
    int available = splitter->width() - splitter->handleWidth() * (splitter->count() - 1);
    for (int i = 0; i < splitter->count(); ++i) {
        QWidget* pane = splitter->widget(i);
        TLineList* list = ListingOf(pane);
        if (!list || pane->width() <= 0 || list->width() <= 0) return false;
        // Around the text: the group box's frame and title, the list's
        // frame, and room for its scroll bar.
        const int chrome = pane->width() - list->viewport()->width() +
                           (list->verticalScrollBar()->isVisible() ? 0 : list->verticalScrollBar()->sizeHint().width());
        need << std::max(list->Rows()->RowWidth, 40) + chrome;
    }
    if (available <= 0) return false;
    splitter->setSizes(SharedWidths(need, available));
    return true;
}

}  // namespace

void FitPanesToText(QSplitter* splitter) {
    auto moved = std::make_shared<bool>(false);
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [moved] { *moved = true; });
    // Later, once the new lines or the new size have been laid out.
    auto pending = std::make_shared<bool>(false);
    auto schedule = [splitter, moved, pending] {
        if (*moved || *pending) return;
        *pending = true;
        QTimer::singleShot(0, splitter, [splitter, moved, pending] {
            *pending = false;
            if (!*moved) Fit(splitter);
        });
    };
    splitter->installEventFilter(new TEventHook(splitter, [schedule](QEvent* event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) schedule();
        return false;
    }));
    for (int i = 0; i < splitter->count(); ++i)
        if (TLineList* list = ListingOf(splitter->widget(i)))
            QObject::connect(list->model(), &QAbstractItemModel::modelReset, splitter, schedule);
    schedule();
}

}  // namespace qtui
