"use strict";
// The window's two layouts over the panels the build put into the page. Where the viewport
// holds the design size, every control stands at its design rectangle scaled with the
// viewport, fonts by the smaller factor, as the window resizes; below it the panels follow
// one another in a column, each caption above its field (velmora.css), large enough to read
// and to touch, and browser zoom enlarges them. Runs before the first paint, and needs no core.
const layout = (() => {
  const root = document.documentElement;
  // The look's values as the style sheets declare them on :root (look.css, written from
  // calc/): read from the sheets themselves, since asking for the computed style would work
  // out the page's style before the layout is chosen, and again after.
  const rootRules = Array.from(document.styleSheets).flatMap((sheet) => Array.from(sheet.cssRules))
    .filter((rule) => rule.selectorText === ":root");
  const number = (name) => parseFloat(rootRules.map((rule) => rule.style.getPropertyValue(name)).find((v) => v));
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

  // Which layout, from a media query on the layout viewport: it needs no layout of the page,
  // and on a phone it is the viewport the page asked for, not the visual one (innerWidth),
  // which zooms out to whatever is wider.
  const designQuery = matchMedia(`(min-width: ${designWidth}px) and (min-height: ${designHeight + menuHeight}px)`);

  // Each relayout starts from the design values: positions and sizes rounded to the nearest
  // pixel, the window's font rounded to whole points, the titles' rounded down. A property
  // already at its value is left alone, so at the design size the page is laid out once.
  const set = (style, name, value) => {
    if (style.getPropertyValue(name) !== value)
      style.setProperty(name, value);
  };
  function relayout() {
    const design = designQuery.matches;
    root.classList.toggle("window-layout", design);
    root.classList.toggle("column-layout", !design);
    if (!design)
      return;
    const width = window.innerWidth, height = window.innerHeight - menuHeight;
    const fx = width / designWidth, fy = height / designHeight, factor = Math.min(fx, fy);
    set(form.style, "--form-width", width + "px");
    set(form.style, "--form-height", height + "px");
    set(form.style, "--font", pixelsForPoints(Math.round(fontPoints * factor)) + "px");
    for (const { node, rect, points } of placed) {
      const style = node.style;
      set(style, "--l", scaled(rect[0], fx) + "px");
      set(style, "--t", scaled(rect[1], fy) + "px");
      set(style, "--w", scaled(rect[2], fx) + "px");
      set(style, "--h", scaled(rect[3], fy) + "px");
      if (points)
        set(style, "--font", pixelsForPoints(Math.floor(points * factor)) + "px");
    }
  }
  relayout();
  window.addEventListener("resize", relayout);
  designQuery.addEventListener("change", relayout);
  return { relayout };
})();
