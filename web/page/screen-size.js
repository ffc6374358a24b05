// The size of the game's screen on the page: the 80x50 cells as large as the
// window shows them whole; where that leaves them too small to read
// (narrower than READABLE_CELL px), as large as the window's width or its
// height allows, whichever leaves them larger, the other way scrolling. On
// that the player's own size, A− and A+ a step each (kept in localStorage),
// and the browser's zoom since the page was opened (which would otherwise
// be undone by the fit). Every row has a pixel of room above its glyphs,
// so that no accent of the top row is cut off.
//
//   const size = createScreenSize(terminal, container, storage)
//   size.fit()          after a change of the window
//   size.step(delta)    A− (-1) / A+ (+1)
//   size.cellWidth()    the width of a cell now, in CSS px
//   size.wholeCellWidth()  the width of a cell where the screen fits whole

export const READABLE_CELL = 6;
// Below this font size (px) the renderer draws a capital's háček into the
// letter: the screen keeps at least it, and scrolls.
const SMALLEST_FONT = 9;
const STEP_FACTOR = 1.15;
const STEPS = { least: -6, most: 8 };
const STORED = "vartomel.screen-step";

export function createScreenSize(terminal, container, storage) {
  let steps = Number(storage?.getItem(STORED) ?? 0);
  if (!Number.isInteger(steps) || steps < STEPS.least || steps > STEPS.most) steps = 0;
  const openedAt = window.devicePixelRatio || 1;
  let whole = 0;

  const screenBox = () => terminal.element?.querySelector(".xterm-screen")?.getBoundingClientRect();
  // The font's box (its ascent and descent, where a capital's háček or
  // ring reaches) is a fraction of a pixel taller than the whole-pixel
  // line the renderer measures for it, so the top row would lose the
  // accents' top: each row is one pixel taller than the measured line.
  const roomAbove = () => {
    const line = terminal._core?._renderService?.dimensions?.device?.char?.height;
    if (!line) return;
    const wanted = (line + 1.5) / line;
    if (Math.abs(terminal.options.lineHeight - wanted) > 1e-6) terminal.options.lineHeight = wanted;
  };
  const set = (value) => {
    if (terminal.options.fontSize !== value) terminal.options.fontSize = value;
    roomAbove();
  };

  function fit() {
    const now = screenBox();
    if (!now || now.width === 0 || now.height === 0) return;
    const width = container.clientWidth;
    const height = container.clientHeight;
    const fits = () => {
      const box = screenBox();
      return box.width <= width && box.height <= height;
    };
    const size = terminal.options.fontSize;
    const byWidth = width / now.width;
    const byHeight = height / now.height;
    // The cells at the whole screen's size.
    whole = (now.width / 80) * Math.min(byWidth, byHeight);
    const zoom = (window.devicePixelRatio || 1) / openedAt;
    const scale = STEP_FACTOR ** steps * zoom;
    const readable = whole >= READABLE_CELL;
    const base = size * (readable ? Math.min(byWidth, byHeight) : Math.max(byWidth, byHeight));
    if (!readable) {
      set(Math.max(SMALLEST_FONT, Math.round(base * scale * 2) / 2));
      return;
    }
    // The cells are whole pixels: half a point at a time to the largest
    // size at which the screen fits whole. The player's steps and the zoom
    // scale that size, whatever size the fit began from, so that a size
    // kept across a reload comes back the same.
    let target = Math.max(SMALLEST_FONT, Math.round(base * 2) / 2);
    set(target);
    for (let tries = 0; tries < 6 && !fits() && target > SMALLEST_FONT; ++tries) set((target -= 0.5));
    for (let tries = 0; tries < 2 && fits(); ++tries) {
      set(target + 0.5);
      if (!fits()) {
        set(target);
        break;
      }
      target += 0.5;
    }
    if (scale !== 1) set(Math.max(SMALLEST_FONT, Math.round(target * scale * 2) / 2));
  }

  return {
    fit,
    step(delta) {
      steps = Math.min(STEPS.most, Math.max(STEPS.least, steps + delta));
      try {
        storage?.setItem(STORED, String(steps));
      } catch {
        // kept for this page only
      }
      fit();
    },
    cellWidth: () => (screenBox()?.width ?? 0) / 80,
    wholeCellWidth: () => whole,
  };
}
