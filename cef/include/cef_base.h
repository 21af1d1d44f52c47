// Reference counting for the browser library's objects: CefBaseRefCounted, CefRefPtr, IMPLEMENT_REFCOUNTING.
#pragma once
#include <windows.h>
#include <utility>

// Root of every reference-counted interface. Interfaces derive from it virtually.
class CefBaseRefCounted
{
public:
    virtual void AddRef() const = 0;
    // True when this call dropped the last reference and deleted the object.
    virtual bool Release() const = 0;
    virtual bool HasOneRef() const = 0;

protected:
    virtual ~CefBaseRefCounted() {}
};

// The older name of the same root.
typedef CefBaseRefCounted CefBase;

// Thread-safe count used by IMPLEMENT_REFCOUNTING; starts at 0 (the first CefRefPtr adds 1).
class CefRefCount
{
public:
    CefRefCount() : m_count(0) {}
    void AddRef() const { InterlockedIncrement(&m_count); }
    // True when the count reached 0.
    bool Release() const { return InterlockedDecrement(&m_count) == 0; }
    bool HasOneRef() const { return InterlockedCompareExchange(&m_count, 0, 0) == 1; }

private:
    CefRefCount(const CefRefCount&) = delete;
    CefRefCount& operator=(const CefRefCount&) = delete;
    mutable volatile LONG m_count;
};

// Put IMPLEMENT_REFCOUNTING(ClassName); inside a class that implements CEF interfaces.
// Members that follow it are private.
#define IMPLEMENT_REFCOUNTING(ClassName)                            \
public:                                                             \
    void AddRef() const override { m_refCount.AddRef(); }           \
    bool Release() const override                                   \
    {                                                               \
        if (m_refCount.Release()) {                                 \
            delete static_cast<const ClassName*>(this);             \
            return true;                                            \
        }                                                           \
        return false;                                               \
    }                                                               \
    bool HasOneRef() const override { return m_refCount.HasOneRef(); } \
                                                                    \
private:                                                            \
    CefRefCount m_refCount

// Intrusive smart pointer: holds one reference on a CefBaseRefCounted object.
// NULL and nullptr both go through the T* constructor and assignment.
template <class T>
class CefRefPtr
{
public:
    CefRefPtr() : m_ptr(NULL) {}
    CefRefPtr(T* p) : m_ptr(p) { if (m_ptr) m_ptr->AddRef(); }
    CefRefPtr(const CefRefPtr& r) : m_ptr(r.m_ptr) { if (m_ptr) m_ptr->AddRef(); }
    template <class U>
    CefRefPtr(const CefRefPtr<U>& r) : m_ptr(r.get()) { if (m_ptr) m_ptr->AddRef(); }
    CefRefPtr(CefRefPtr&& r) noexcept : m_ptr(r.m_ptr) { r.m_ptr = NULL; }
    ~CefRefPtr() { if (m_ptr) m_ptr->Release(); }

    T* get() const { return m_ptr; }
    operator T*() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    T* operator->() const { return m_ptr; }

    CefRefPtr& operator=(T* p)
    {
        // Add the new reference first: p may be the object the old one keeps alive.
        if (p) p->AddRef();
        T* old = m_ptr;
        m_ptr = p;
        if (old) old->Release();
        return *this;
    }
    CefRefPtr& operator=(const CefRefPtr& r) { return *this = r.m_ptr; }
    template <class U>
    CefRefPtr& operator=(const CefRefPtr<U>& r) { return *this = r.get(); }
    CefRefPtr& operator=(CefRefPtr&& r) noexcept
    {
        if (this != &r) {
            T* old = m_ptr;
            m_ptr = r.m_ptr;
            r.m_ptr = NULL;
            if (old) old->Release();
        }
        return *this;
    }

    void swap(CefRefPtr& r) { std::swap(m_ptr, r.m_ptr); }

private:
    T* m_ptr;
};
