/*
 * Synchronization wrappers. CSyncObject owns a kernel handle, closed when it is destroyed, and its
 * Lock waits on that handle. CEvent creates the event or throws. CSingleLock records whether it
 * holds its object, so repeated Lock or Unlock calls do not wait or release twice.
 */
#include "afximpl.h"
#include "afxmt.h"

CSyncObject::~CSyncObject()
{
    if (m_hObject) ::CloseHandle(m_hObject);
    m_hObject = NULL;
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    // A timeout, an abandoned object or a missing handle all give FALSE.
    return m_hObject && ::WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0;
}

CCriticalSection::CCriticalSection() { ::InitializeCriticalSection(&m_sect); }
CCriticalSection::~CCriticalSection() { ::DeleteCriticalSection(&m_sect); }
BOOL CCriticalSection::Lock(DWORD) { return Lock(); }

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCWSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
    m_hObject = ::CreateEventW(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
    if (!m_hObject) AfxThrowResourceException();
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject), m_bAcquired(FALSE)
{
    if (bInitialLock) Lock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    // If the lock is already held, this returns TRUE without waiting again. With no object, it
    // returns FALSE.
    if (!m_pObject || m_bAcquired) return m_bAcquired;
    m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // m_bAcquired stays TRUE only if the object's Unlock fails.
    if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}
