// Playing a key script into a page that shows the game (the game page, a
// published page), as the headless player answers the game's waits: Enter
// where any key will do, unless the next line names keys; at the prompt the
// next line. The page's window.vartomel tells its waits and its state.
//   await playScript(page, readKeyScript(file))   (key-script.mjs reads it)
import assert from "node:assert/strict";

// The key names of a key script (as vartomel-page-keys lists them) as
// Playwright names the keys, where the two differ.
export const PLAYWRIGHT_KEYS = {
  Esc: "Escape", Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
  PgUp: "PageUp", PgDn: "PageDown", Ins: "Insert", Del: "Delete",
};

// The next wait for a key ({ cursorVisible }), or null at the game's end.
export async function nextWait(page) {
  await page.waitForFunction(() => {
    const { state, waiting } = window.vartomel ?? {};
    return state === "playing" ? waiting !== null : state !== undefined && state !== "loading";
  }, null, { polling: 10, timeout: 15000 });
  return page.evaluate(() => window.vartomel.waiting);
}

// Types the script until the game ends; fails when the script ends first.
export async function playScript(page, script) {
  const lines = [...script];
  for (let wait = await nextWait(page); wait; wait = await nextWait(page)) {
    if (!wait.cursorVisible && !lines[0]?.namesKeys) {
      await page.keyboard.press("Enter");
      continue;
    }
    const line = lines.shift();
    assert.ok(line, "the script ended before the game did");
    if (line.namesKeys) {
      for (const name of line.keys) await page.keyboard.press(PLAYWRIGHT_KEYS[name] ?? name);
    } else {
      await page.keyboard.insertText(line.text);
      await page.keyboard.press("Enter");
    }
  }
}
