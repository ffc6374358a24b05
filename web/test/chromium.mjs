// The Chromium the page tests drive: VARTOMEL_CHROMIUM, or the chromium on PATH.
import { execFileSync } from "node:child_process";

export function chromiumPath() {
  if (process.env.VARTOMEL_CHROMIUM) return process.env.VARTOMEL_CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
    .toString().trim();
}
