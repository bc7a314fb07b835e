// Waiting for the game's trace lines as a browser driver collects them off the page's console.
// `events` is the driver's list of parsed lines; the driver calls `arrived()` after each push.
export function traceWaiter(events) {
  const waiters = [];
  const arrived = () => { for (const w of [...waiters]) w(); };
  // Resolves with the first event from index `from` on that passes `test`, or null after `ms`.
  function waitFor(test, ms, from = 0) {
    return new Promise((resolve) => {
      const look = () => {
        const found = events.slice(from).find(test);
        if (!found) return false;
        done(found);
        return true;
      };
      const done = (value) => {
        clearTimeout(timer);
        waiters.splice(waiters.indexOf(look), 1);
        resolve(value);
      };
      waiters.push(look);
      const timer = setTimeout(() => done(null), ms);
      look();
    });
  }
  return { waitFor, arrived };
}
