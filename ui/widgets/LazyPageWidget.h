#pragma once

// A page of a stacked or tab widget whose widgets are made the first time it is shown: the
// builder runs once, on the page's first show event (its children made then are shown with it),
// or earlier when code that needs the page's widgets calls it. Without a Q_OBJECT of its own it
// is a QWidget to the style sheet and to anything that looks at its class.

#include <QWidget>

#include <functional>

class LazyPageWidget : public QWidget {
public:
    explicit LazyPageWidget(QWidget* parent = nullptr);

    // What makes the page's widgets; run once.
    void setBuilder(std::function<void()> builder) { m_builder = std::move(builder); }
    bool isBuilt() const { return m_built; }
    // Runs the builder when it has not run yet; children made while the page is visible are
    // shown as the page's show would have shown them.
    void build();
    // For a visible page whose children were made after it was shown: shows them as the page's
    // show does, those hidden on purpose left hidden.
    static void showChildrenMadeLate(QWidget* page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> m_builder;
    bool m_built = false;
};
