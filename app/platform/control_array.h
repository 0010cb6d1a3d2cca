#pragma once

#include "app/platform/errors.h"
#include "app/platform/window.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Like controls of one window addressed by a 16-bit index. Elements of the
// design are made with add(); further elements are created at run time by
// Load(), a hidden copy of element 0 (T::copyFrom says what is copied), and
// destroyed by Unload(). Asking for an index that holds no element raises a
// RuntimeError, as the platform does.
template <class T>
class ControlArray {
public:
    ControlArray(Window &window, std::string name) : m_window(window), m_name(std::move(name)) {}

    T *operator()(std::int16_t index) const
    {
        const auto it = m_elements.find(index);
        if (it == m_elements.end())
            throw RuntimeError(RuntimeError::NoSuchElement, "Control array element doesn't exist");
        return it->second;
    }

    bool exists(std::int16_t index) const { return m_elements.count(index) != 0; }
    std::size_t count() const { return m_elements.size(); }
    const std::string &name() const { return m_name; }

    std::vector<std::int16_t> indexes() const
    {
        std::vector<std::int16_t> result;
        result.reserve(m_elements.size());
        for (const auto &element : m_elements)
            result.push_back(element.first);
        return result;
    }

    // A design element, made in the window at the end of its children.
    T &add(std::int16_t index)
    {
        if (exists(index))
            throw RuntimeError(RuntimeError::ElementExists, "Object already loaded");
        T &element = m_window.template make<T>(m_name, index);
        m_elements.emplace(index, &element);
        m_design.push_back(index);
        return element;
    }

    T &Load(std::int16_t index)
    {
        if (exists(index))
            throw RuntimeError(RuntimeError::ElementExists, "Object already loaded");
        const T &model = *(*this)(0);
        T &element = m_window.template make<T>(m_name, index);
        element.copyFrom(model);
        m_elements.emplace(index, &element);
        if (WindowPeer *peer = m_window.peer())
            peer->added(element);
        return element;
    }

    // Destroys an element created by Load(); design elements stay.
    void Unload(std::int16_t index)
    {
        T *element = (*this)(index);
        for (std::int16_t design : m_design)
            if (design == index)
                throw RuntimeError(RuntimeError::DesignElement, "Can't unload controls created at design time");
        m_elements.erase(index);
        m_window.destroy(*element);
    }

private:
    Window &m_window;
    std::string m_name;
    std::map<std::int16_t, T *> m_elements;
    std::vector<std::int16_t> m_design;
};
