// Draws a diagram (the command line's JSON, from tavirkon.diagram) on an SVG
// element: the fields filled, the boundaries, the limits of H2O dashed, a
// label inside each field, the axes with their units and ticks.
const NS = "http://www.w3.org/2000/svg";
const fills = ["#cfe0f5", "#f7d9c4", "#d4edd0", "#e9d5f0", "#f5efc4", "#cdeeee", "#f3d0d8", "#e0e0e0", "#dcd3c4", "#c9d8c5"];
const margin = { left: 58, right: 12, top: 12, bottom: 44 };

function element(name, attributes = {}, text = null) {
  const e = document.createElementNS(NS, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, String(v));
  if (text !== null) e.textContent = text;
  return e;
}

// A point as [x, y] or {x, y}.
const px = (p) => (Array.isArray(p) ? p[0] : p.x);
const py = (p) => (Array.isArray(p) ? p[1] : p.y);
// A segment as [a, b] or {from, to}.
const ends = (s) => (Array.isArray(s) ? s : [s.from ?? s.a, s.to ?? s.b]);

// Round steps of 1, 2 or 5 times a power of ten, about `count` of them.
function ticks(min, max, count = 7) {
  const raw = (max - min) / count;
  const power = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw) || raw;
  const out = [];
  for (let v = Math.ceil(min / step - 1e-9) * step; v <= max + step * 1e-9; v += step) out.push(Math.abs(v) < step * 1e-9 ? 0 : v);
  return out;
}

const axisText = (a) => {
  const unit = a.unit === "degC" ? "°C" : a.unit;
  return unit ? `${a.label} (${unit})` : a.label;
};

// Draws `d` on `svg` (its size from its box) and returns the field species in
// the order drawn.
export function drawDiagram(svg, d) {
  const width = Math.max(260, svg.clientWidth || 640);
  const height = Math.round(Math.min(520, Math.max(240, width * 0.75)));
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("height", height);
  svg.replaceChildren();
  const plotW = width - margin.left - margin.right;
  const plotH = height - margin.top - margin.bottom;
  const X = (x) => margin.left + ((x - d.x.min) / (d.x.max - d.x.min)) * plotW;
  const Y = (y) => margin.top + (1 - (y - d.y.min) / (d.y.max - d.y.min)) * plotH;
  const clip = element("clipPath", { id: "diagram-clip" });
  clip.append(element("rect", { x: margin.left, y: margin.top, width: plotW, height: plotH }));
  svg.append(clip);
  const plot = element("g", { "clip-path": "url(#diagram-clip)" });
  svg.append(plot);
  const path = (polygon) => polygon.map((p, k) => `${k ? "L" : "M"}${X(px(p)).toFixed(2)},${Y(py(p)).toFixed(2)}`).join("") + "Z";

  const fields = d.fields || [];
  if (d.grid && d.grid.x && d.grid.x.length) {
    // A raster diagram: one rectangle per grid cell, runs of a winner merged along x.
    const gx = d.grid.x;
    const gy = d.grid.y;
    const half = (a, k) => (k + 1 < a.length ? (a[k + 1] - a[k]) / 2 : (a[k] - a[k - 1]) / 2);
    for (let j = 0; j < gy.length; ++j) {
      const y0 = Y(gy[j] + half(gy, j));
      const y1 = Y(gy[j] - (j > 0 ? half(gy, j - 1) : half(gy, j)));
      for (let i = 0; i < gx.length; ) {
        const w = d.grid.winner[j * gx.length + i];
        let k = i;
        while (k + 1 < gx.length && d.grid.winner[j * gx.length + k + 1] === w) ++k;
        const x0 = X(gx[i] - (i > 0 ? half(gx, i - 1) : half(gx, i)));
        const x1 = X(gx[k] + half(gx, k));
        plot.append(element("rect", { x: x0, y: y0, width: x1 - x0 + 0.5, height: y1 - y0 + 0.5,
          fill: w < 0 ? "#ffffff" : fills[w % fills.length] }));
        i = k + 1;
      }
    }
  } else {
    fields.forEach((f, k) => {
      for (const polygon of f.polygons || [])
        plot.append(element("path", { d: path(polygon), fill: fills[k % fills.length], "data-species": f.species }));
    });
    for (const polygon of (d.unclaimed && d.unclaimed.polygons) || []) plot.append(element("path", { d: path(polygon), fill: "#f4f4f4", class: "unclaimed" }));
  }
  const line = (s, attributes) => {
    const [a, b] = ends(s);
    plot.append(element("line", { x1: X(px(a)), y1: Y(py(a)), x2: X(px(b)), y2: Y(py(b)), ...attributes }));
  };
  for (const b of d.boundaries || []) for (const s of b.segments || []) line(s, { stroke: "#1d2430", "stroke-width": 1.4 });
  for (const l of d.limits || []) {
    const h2o = l.kind !== "saturation";
    for (const s of l.segments || [])
      line(s, { stroke: h2o ? "#1f5fbf" : "#b3261e", "stroke-width": 1.4, "stroke-dasharray": h2o ? "6 4" : "2 3" });
  }
  for (const f of fields) {
    if (!f.label) continue;
    plot.append(element("text", { x: X(px(f.label)), y: Y(py(f.label)), "text-anchor": "middle", "dominant-baseline": "middle",
      class: "field-label" }, f.species));
  }

  // The frame, ticks and axis labels.
  svg.append(element("rect", { x: margin.left, y: margin.top, width: plotW, height: plotH, fill: "none", stroke: "#1d2430" }));
  const label = (t) => String(Number(t.toPrecision(10)));
  for (const t of ticks(d.x.min, d.x.max)) {
    svg.append(element("line", { x1: X(t), y1: margin.top + plotH, x2: X(t), y2: margin.top + plotH + 5, stroke: "#1d2430" }));
    svg.append(element("text", { x: X(t), y: margin.top + plotH + 18, "text-anchor": "middle", class: "tick" }, label(t)));
  }
  for (const t of ticks(d.y.min, d.y.max)) {
    svg.append(element("line", { x1: margin.left - 5, y1: Y(t), x2: margin.left, y2: Y(t), stroke: "#1d2430" }));
    svg.append(element("text", { x: margin.left - 8, y: Y(t), "text-anchor": "end", "dominant-baseline": "middle", class: "tick" }, label(t)));
  }
  svg.append(element("text", { x: margin.left + plotW / 2, y: height - 6, "text-anchor": "middle", class: "axis" }, axisText(d.x)));
  svg.append(element("text", { x: 14, y: margin.top + plotH / 2, "text-anchor": "middle", class: "axis",
    transform: `rotate(-90 14 ${margin.top + plotH / 2})` }, axisText(d.y)));
  return fields.map((f) => f.species);
}
