// Each program's source and file name kept in the browser (IndexedDB), so
// that a reload brings back what was typed, however large: the address
// holds a source only up to a size that shares well.
const kDatabase = 'stages', kStore = 'sources';

let opening = null;
function database() {
  opening ??= new Promise((resolve) => {
    try {
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kStore);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
    } catch {
      resolve(null);  // storage switched off: nothing is kept
    }
  });
  return opening;
}

// {text, fileName} kept for the program, or undefined.
export async function keptSource(program) {
  const db = await database();
  if (!db) return undefined;
  return new Promise((resolve) => {
    const request = db.transaction(kStore).objectStore(kStore).get(program);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(undefined);
  });
}

// Keeps the program's source; resolves once it is written.
export async function keepSource(program, text, fileName) {
  const db = await database();
  if (!db) return;
  return new Promise((resolve) => {
    const transaction = db.transaction(kStore, 'readwrite');
    transaction.objectStore(kStore).put({ text, fileName }, program);
    transaction.oncomplete = transaction.onerror = transaction.onabort = () => resolve();
  });
}
