// Base of the MFC subset: diagnostics, CObject, run-time classes, exceptions, files.
#pragma once
#ifndef STRICT
#define STRICT
#endif
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <stddef.h>
#include <new>
#include "afxstr.h"

#ifndef CAPTUREBLT
// Defined here only when the Windows headers do not already provide it, so BitBlt raster
// operations that include layered windows still compile.
#define CAPTUREBLT 0x40000000
#endif

#ifdef _DEBUG
// In debug builds a false condition reports its source file and line through AfxAssertFailed; the
// || short-circuits, so the report runs only when the condition fails.
#define ASSERT(f) ((void)((f) || (AfxAssertFailed(__FILE__, __LINE__), 0)))
#else
// Release builds drop the expression entirely, so any side effect written inside ASSERT does not
// happen there.
#define ASSERT(f) ((void)0)
#endif
// Unlike ASSERT, the expression is evaluated in every build; its result is discarded and never
// checked.
#define VERIFY(f) ((void)(f))
// Validity checks and tracing compile to nothing and do not evaluate their arguments.
#define ASSERT_VALID(p) ((void)0)
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define UNUSED_ALWAYS(x) ((void)(x))
#define afx_msg
#define AFX_CDECL
#define AFXAPI
#define AFX_INLINE inline

#ifndef _countof
// Counts elements only for a true array: for int a[8] it gives 8, whatever the size of int.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

void AfxAssertFailed(const char* file, int line);

// Opaque iteration handle: collections cast their own node or entry pointers to it, and NULL marks
// the end.
typedef struct __POSITION { } *POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

class CObject;
class CArchive;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* (*m_pfnGetBaseClass)();
    // Returns NULL for a class set up with IMPLEMENT_DYNAMIC, whose record stores NULL as its
    // factory; only IMPLEMENT_DYNCREATE records can create objects.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : NULL; }
    BOOL IsDerivedFrom(const CRuntimeClass* pBase) const;
};

// Evaluates to the class's single static record, built on the first call to GetThisClass.
#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass* GetThisClass(); \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

// The record is a function-local static, so it is created once on first use; the base class is
// linked through its GetThisClass function, not through an object.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    CRuntimeClass* class_name::GetThisClass() { \
        static CRuntimeClass rc = { #class_name, (int)sizeof(class_name), NULL, &base_class_name::GetThisClass }; \
        return &rc; } \
    CRuntimeClass* class_name::GetRuntimeClass() const { return class_name::GetThisClass(); }

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    CRuntimeClass* class_name::GetThisClass() { \
        static CRuntimeClass rc = { #class_name, (int)sizeof(class_name), &class_name::CreateObject, &base_class_name::GetThisClass }; \
        return &rc; } \
    CRuntimeClass* class_name::GetRuntimeClass() const { return class_name::GetThisClass(); }

class CObject {
public:
    virtual ~CObject() {}
    static CRuntimeClass* GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Goes through the virtual GetRuntimeClass, so the test is made against the object's most
    // derived class, not its static type.
    BOOL IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }
    virtual void AssertValid() const {}
protected:
    CObject() {}
private:
    // Copying is deleted, so every class derived from CObject, collections included, cannot be
    // copied unless it declares its own copy operations.
    CObject(const CObject&) = delete;
    void operator=(const CObject&) = delete;
};

// Exceptions are thrown as pointers and freed with Delete(), as MFC code expects.
class CException : public CObject {
public:
    CException() {}
    // Deletes the object itself, so only exceptions created with new may be released this way.
    void Delete() { delete this; }
    virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);
};

class CMemoryException : public CException {};
class CNotSupportedException : public CException {};
class CInvalidArgException : public CException {};
class CResourceException : public CException {};
class CUserException : public CException {};

class CFileException : public CException {
public:
    enum {
        none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
        invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
        lockViolation, diskFull, endOfFile
    };
    // lOsError defaults to -1 when no operating system error code is passed.
    CFileException(int cause = none, LONG lOsError = -1, LPCWSTR lpszFileName = NULL)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}
    static int OsErrorToException(LONG lOsError);
    static void ThrowOsError(LONG lOsError, LPCWSTR lpszFileName = NULL);
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

void AfxThrowMemoryException();
void AfxThrowFileException(int cause, LONG lOsError = -1, LPCWSTR lpszFileName = NULL);
void AfxThrowNotSupportedException();
void AfxThrowInvalidArgException();
void AfxThrowResourceException();
void AfxThrowUserException();

#define TRY try
// These map to plain C++ try and catch on pointer types; the END_ macros expand to nothing, and
// CATCH_ALL catches any CException* but no other thrown type.
#define CATCH(cls, e) catch (cls* e)
#define AND_CATCH(cls, e) catch (cls* e)
#define END_CATCH
#define CATCH_ALL(e) catch (CException* e)
#define AND_CATCH_ALL(e) catch (CException* e)
#define END_CATCH_ALL
#define THROW(e) throw e
// Rethrows the exception currently being handled, so it only works inside a catch block.
#define THROW_LAST() throw

// Binary file on a Win32 handle. Read/Write/Seek throw CFileException* on failure.
class CFile : public CObject {
public:
    // Flags are ORed together, and modeRead is 0, so it is what remains when no mode bit is set.
    // The share values form one field, not separate bits: shareDenyRead 0x30 equals shareExclusive
    // 0x10 plus shareDenyWrite 0x20, so only one share value can be given.
    enum OpenFlags {
        modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
        shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030, shareDenyNone = 0x0040, modeNoInherit = 0x0080,
        typeUnicode = 0x0400, modeCreate = 0x1000, modeNoTruncate = 0x2000,
        typeText = 0x4000, typeBinary = 0x8000, osNoBuffer = 0x10000,
        osWriteThrough = 0x20000, osRandomAccess = 0x40000, osSequentialScan = 0x80000,
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
    static const HANDLE hFileNull;

    CFile();
    CFile(HANDLE hFile);
    CFile(LPCWSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    virtual void Close();
    virtual void Abort();
    CString GetFilePath() const { return m_strFileName; }
    static void Remove(LPCWSTR lpszFileName);
    static void Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName);
    // Lets a CFile be passed wherever a Win32 HANDLE is expected.
    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile;
protected:
    CString m_strFileName;
    BOOL m_bCloseOnDelete;
};

#include "afxcoll.h"
