/*
 * Keeps a window's controls in three lists. m_owned holds ownership, m_order the child order and
 * m_tabs the tab order; the last two hold raw pointers into m_owned and must drop a control before
 * it is destroyed.
 */
#include "app/platform/window.h"

#include <algorithm>

Window::~Window()
{
    // Controls go before the window's native counterpart is told of nothing
    // more: their own counterparts are destroyed with them.
    m_tabs.clear();
    // The pointer lists are emptied before m_owned, so none points at a control while it is being
    // destroyed.
    m_order.clear();
    m_owned.clear();
}

void Window::adopt(std::unique_ptr<Control> control)
{
    m_order.push_back(control.get());
    m_owned.push_back(std::move(control));
}

void Window::destroy(Control &control)
{
    m_tabs.erase(std::remove(m_tabs.begin(), m_tabs.end(), &control), m_tabs.end());
    m_order.erase(std::remove(m_order.begin(), m_order.end(), &control), m_order.end());
    const auto owned = std::find_if(m_owned.begin(), m_owned.end(),
                                    [&](const std::unique_ptr<Control> &c) { return c.get() == &control; });
    if (owned != m_owned.end())
        m_owned.erase(owned);
}

void Window::insertTab(Control &control, Control &after)
{
    const auto at = std::find(m_tabs.begin(), m_tabs.end(), &after);
    // If after is not in the tab order, the control goes at the end.
    m_tabs.insert(at == m_tabs.end() ? at : at + 1, &control);
    if (m_peer)
        m_peer->tabInserted(control, after);
}

void Window::close()
{
    if (m_peer)
        m_peer->close();
}
