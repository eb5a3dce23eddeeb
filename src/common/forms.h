// The window registry: each window class has at most one instance, created on
// first use and kept (shown or hidden) until it is unloaded, so a window can hold
// state while hidden.
//
//   Form3& f = Forms::get<Form3>();    // the instance; created (loaded) on first use
//   bool   l = Forms::loaded<Form3>(); // is there an instance? never creates one
//   Forms::unload<Form3>();            // unloads it: runs its unload handling, hides it,
//                                      // forgets it, deletes it; no-op when not loaded
//   Forms::unloadAll();                // unloads every window, newest first
//
// Loading is the window's constructor (T must be default-constructible and a
// QWidget). Unloading runs, at once and while the window is still whole, its
// `Unload()` when it derives from FormScaricabile; then the window is hidden and
// removed from the registry (the next get<T>() creates a fresh instance), and the
// object is deleted with deleteLater(), so a window may unload itself from one of
// its own event handlers (an "OK" that stores and closes). Put the unload
// handling (emptying tables, closing record sets) in Unload(), not in the
// destructor, which runs later. unloadAll() also deletes the unloaded windows at
// once. A window destroyed in any other way (delete, WA_DeleteOnClose) simply
// stops being loaded.
#pragma once

#include <QWidget>

#include <type_traits>
#include <typeindex>

// Windows with unload handling derive from this as well as from their Qt class:
//   class Form3 : public QDialog, public FormScaricabile { void Unload() override; ... };
class FormScaricabile {
public:
    virtual ~FormScaricabile() = default;
    // The window's unload handling; runs before the window is hidden and deleted.
    virtual void Unload() {}
};

class Forms {
public:
    template <class T>
    static T& get()
    {
        static_assert(std::is_base_of_v<QWidget, T>, "Forms holds windows (QWidget)");
        if (QWidget* w = trova(typeid(T))) return *static_cast<T*>(w);
        T* nuovo = new T();
        registra(typeid(T), nuovo);
        return *nuovo;
    }

    template <class T>
    static bool loaded()
    {
        return trova(typeid(T)) != nullptr;
    }

    // The instance when loaded, else nullptr (never creates one).
    template <class T>
    static T* instance()
    {
        return static_cast<T*>(trova(typeid(T)));
    }

    template <class T>
    static void unload()
    {
        scarica(typeid(T));
    }

    static void unloadAll();

private:
    static QWidget* trova(std::type_index t);
    static void registra(std::type_index t, QWidget* w);
    static void scarica(std::type_index t);
};
