"use strict";
// The window's two layouts over the panels the build put into the page. Where the viewport
// holds the design size, every control stands at its design rectangle scaled with the
// viewport, fonts by the smaller factor, as the window resizes; below it the panels follow
// one another in a column, each caption above its field (velmora.css), large enough to read
// and to touch, and browser zoom enlarges them. Runs before the first paint, and needs no core.
const layout = (() => {
  const root = document.documentElement;
  const look = getComputedStyle(root);
  const number = (name) => parseFloat(look.getPropertyValue(name));
  const designWidth = number("--design-width"), designHeight = number("--design-height");
  const fontPoints = number("--window-font-points"), designDpi = number("--design-dpi");
  const menuHeight = number("--design-menu-height");
  const form = document.getElementById("Form1");

  // 8 pt gives 11 px, 11 pt gives 15 px, 12 pt gives 16 px (nearest pixel at 96 dpi).
  const pixelsForPoints = (points) => Math.floor((points * designDpi + 36) / 72);
  // A scaled length, to the nearest pixel; never 0, so no control vanishes.
  const scaled = (length, factor) => Math.max(1, Math.round(length * factor));

  // Each placed element with its design rectangle, as the build wrote it; titles with their
  // design size in points.
  const placed = Array.from(form.querySelectorAll("[style*='--l']"), (node) => {
    const px = (name) => parseFloat(node.style.getPropertyValue(name));
    return { node, rect: [px("--l"), px("--t"), px("--w"), px("--h")], points: Number(node.dataset.points || 0) };
  });
  // Nothing chosen in the lists at start, as in the window (markup cannot say so).
  for (const list of form.querySelectorAll("select"))
    list.selectedIndex = -1;

  // The layout viewport: on a phone the visual one (innerWidth) zooms out to whatever is wider.
  const viewport = () => ({ width: root.clientWidth, height: root.clientHeight });
  const holdsDesign = () => viewport().width >= designWidth && viewport().height >= designHeight + menuHeight;

  // Each relayout starts from the design values: positions and sizes rounded to the nearest
  // pixel, the window's font rounded to whole points, the titles' rounded down.
  function relayout() {
    const design = holdsDesign();
    root.classList.toggle("window-layout", design);
    root.classList.toggle("column-layout", !design);
    if (!design)
      return;
    const width = viewport().width, height = viewport().height - menuHeight;
    const fx = width / designWidth, fy = height / designHeight, factor = Math.min(fx, fy);
    form.style.setProperty("--form-width", width + "px");
    form.style.setProperty("--form-height", height + "px");
    form.style.setProperty("--font", pixelsForPoints(Math.round(fontPoints * factor)) + "px");
    for (const { node, rect, points } of placed) {
      const style = node.style;
      style.setProperty("--l", scaled(rect[0], fx) + "px");
      style.setProperty("--t", scaled(rect[1], fy) + "px");
      style.setProperty("--w", scaled(rect[2], fx) + "px");
      style.setProperty("--h", scaled(rect[3], fy) + "px");
      if (points)
        style.setProperty("--font", pixelsForPoints(Math.floor(points * factor)) + "px");
    }
  }
  relayout();
  window.addEventListener("resize", relayout);
  return { relayout, holdsDesign };
})();
