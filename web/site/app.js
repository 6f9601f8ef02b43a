// The page: a question (reaction, temperatures, pressure, units, H2O model)
// read from the form or the URL, answered by the module in this page, shown
// as a table and a plot of log K against T, with the CSV of the command line;
// and a diagram view, recomputed in the page as its sliders move.
import { drawDiagram } from "./diagram.js";
import { load, TavirkonError } from "./tavirkon.js";
import uPlot from "./vendor/uPlot.esm.js";

const $ = (id) => document.getElementById(id);

// ---- The question, the form and the URL ----

const defaults = { reaction: "", T: "0:350:25", P: "psat", units: "C,bar,cal", water: "hgk", dielectric: "johnson-norton" };

// The bundled databases by the name the page's choice gives; the default one
// is loaded at start, another when it is first chosen.
const databaseFiles = { default: "kovadata.dat", dew: "dew.dat" };
const loaded = {};

// The DEW model's numerics are part of the question only under that model.
function questionFromForm() {
  const mode = $("P-mode").value;
  const q = {
    reaction: $("reaction").value.trim(),
    T: $("T").value.trim(),
    P: mode === "value" ? $("P").value.trim() : mode,
    units: [$("T-unit").value, $("P-unit").value, $("energy").value].join(","),
    water: $("water").value,
    dielectric: $("dielectric").value,
    database: $("database").value,
  };
  if (q.water === "dew") q.dew_numerics = $("dew_numerics").value;
  return q;
}

function fillForm(q) {
  $("reaction").value = q.reaction;
  $("T").value = q.T;
  const saturation = q.P === "psat" || q.P === "psat1";
  $("P-mode").value = saturation ? q.P : "value";
  if (!saturation) $("P").value = q.P;
  const [T, P, energy] = q.units.split(",");
  if (T) $("T-unit").value = T;
  if (P) $("P-unit").value = P;
  if (energy) $("energy").value = energy;
  $("water").value = q.water;
  $("dielectric").value = q.dielectric;
  $("dew_numerics").value = q.dew_numerics || "sound";
  $("database").value = q.database in databaseFiles ? q.database : "default";
  showPressureValues();
  showDewNumerics();
}

function questionFromURL() {
  const p = new URLSearchParams(location.search);
  const q = { ...defaults };
  for (const key of Object.keys(defaults)) if (p.has(key)) q[key] = p.get(key);
  if (q.water === "dew") {
    if (!p.has("dielectric")) q.dielectric = "sverjensky2014";
    q.dew_numerics = p.get("dew_numerics") || "sound";
  }
  q.database = p.get("database") in databaseFiles ? p.get("database") : "default";
  return q;
}

function urlOf(q) {
  const p = new URLSearchParams();
  // The default database is left out, so that its links stay as they were.
  for (const [key, value] of Object.entries(q)) if (key !== "database" || value !== "default") p.set(key, value);
  return `${location.pathname}?${p}`;
}

function computeOptions(q) {
  const o = { T: q.T, P: q.P, units: q.units, water: q.water, dielectric: q.dielectric };
  if (q.dew_numerics) o.dew_numerics = q.dew_numerics;
  return o;
}

function showPressureValues() {
  $("P-values").hidden = $("P-mode").value !== "value";
}

function showDewNumerics() {
  $("dew-numerics-field").hidden = $("water").value !== "dew";
}

// Choosing an H2O equation chooses the dielectric constant that goes with it.
function waterChosen() {
  $("dielectric").value = $("water").value === "dew" ? "sverjensky2014" : "johnson-norton";
  showDewNumerics();
}

// ---- Errors beside the fields ----

const errorPlace = { equation: "reaction", name: "reaction", T: "T", P: "P", rho: "P", units: "units", water: "water",
  dielectric: "dielectric", dew_numerics: "dew_numerics", phase: "P" };

function clearErrors() {
  for (const el of document.querySelectorAll(".error")) el.textContent = "";
  for (const el of document.querySelectorAll("[aria-invalid]")) el.removeAttribute("aria-invalid");
}

function showError(error) {
  const place = errorPlace[error.field] || "reaction";
  $(`${place}-error`).textContent = error.message;
  const input = $(place);
  if (input) input.setAttribute("aria-invalid", "true");
}

// ---- Results ----

// Units as people read them.
const unitText = (unit) => (unit === "degC" ? "°C" : unit);

const columns = [
  { key: "T", decimals: 3, unit: (u) => u.T },
  { key: "P", decimals: 3, unit: (u) => u.P },
  { key: "rho", decimals: 5, unit: (u) => u.rho },
  { key: "logK", decimals: 4, unit: () => "" },
  { key: "dG", decimals: 1, unit: (u) => u.dG },
  { key: "dH", decimals: 1, unit: (u) => u.dH },
  { key: "dS", decimals: 3, unit: (u) => u.dS },
  { key: "dV", decimals: 3, unit: (u) => u.dV },
  { key: "dCp", decimals: 3, unit: (u) => u.dCp },
];

// The cautions of the command line's table.
function caution(r, i) {
  if (r.rejected[i]) return r.reason[i];
  const words = [];
  if (r.dG_only[i]) words.push("log K and dG only (charged aqueous species)");
  if (r.near_transition[i]) words.push("within 25 K of a phase transition");
  if (r.beyond_T_limit[i]) words.push("beyond the T limit of Cp coefficients");
  if (r.beyond_P_limit[i]) words.push("beyond the P limit of minerals and gases");
  if (r.mineral_volume_constant && r.mineral_volume_constant[i]) words.push("mineral volumes held constant above 5 kbar");
  if (r.h2o_extrapolated && r.h2o_extrapolated[i]) words.push("H2O extrapolated beyond the fits of its model");
  return words.join("; ");
}

function showTable(r) {
  const head = $("table").tHead;
  const body = $("table").tBodies[0];
  head.replaceChildren();
  body.replaceChildren();
  const row = head.insertRow();
  for (const c of columns) {
    const th = document.createElement("th");
    const unit = unitText(c.unit(r.units));
    th.textContent = unit ? `${c.key} (${unit})` : c.key;
    row.append(th);
  }
  const th = document.createElement("th");
  th.textContent = "caution";
  row.append(th);
  const text = columns.map((c) => tavirkon.fixedText(r[c.key], c.decimals));
  for (let i = 0; i < r.T.length; ++i) {
    const tr = body.insertRow();
    if (r.rejected[i]) tr.className = "rejected";
    for (const t of text) tr.insertCell().textContent = t[i];
    const cell = tr.insertCell();
    cell.className = "caution";
    cell.textContent = caution(r, i);
  }
}

// One line per pressure (isobars), or one along the saturation curve.
function plotSeries(r, pressureValues) {
  const keyOf = (i) => (pressureValues ? String(r.P[i]) : "");
  const groups = new Map();
  for (let i = 0; i < r.T.length; ++i) {
    const key = keyOf(i);
    if (!groups.has(key)) groups.set(key, new Map());
    groups.get(key).set(r.T[i], Number.isNaN(r.logK[i]) ? null : r.logK[i]);
  }
  const xs = [...new Set(r.T)].filter((t) => !Number.isNaN(t)).sort((a, b) => a - b);
  const data = [xs];
  const labels = [];
  for (const [key, byT] of groups) {
    data.push(xs.map((t) => (byT.has(t) ? byT.get(t) : null)));
    labels.push(key === "" ? "log K" : `log K at ${key} ${r.units.P}`);
  }
  return { data, labels };
}

const palette = ["#1f5fbf", "#b3261e", "#1d7a3a", "#8a4fbf", "#c76b00", "#00838f", "#6d4c41", "#ad1457"];
let plot = null;

function showPlot(r, q) {
  const { data, labels } = plotSeries(r, q.P !== "psat" && q.P !== "psat1");
  const el = $("plot");
  if (plot) plot.destroy();
  el.replaceChildren();
  const width = Math.max(260, el.clientWidth);
  const opts = {
    width,
    height: Math.round(Math.min(420, Math.max(220, width * 0.55))),
    scales: { x: { time: false } },
    axes: [{ label: `T (${unitText(r.units.T)})` }, { label: "log K" }],
    series: [
      { label: `T (${unitText(r.units.T)})` },
      ...labels.map((label, k) => ({ label, stroke: palette[k % palette.length], width: 2, points: { show: true, size: 5 } })),
    ],
  };
  plot = new uPlot(opts, data, el);
}

// ---- Computing ----

let tavirkon = null;
let shown = null;  // the question of the table on the page

function compute(q, { record = true } = {}) {
  clearErrors();
  let r;
  try {
    r = tavirkon.reaction(q.reaction, computeOptions(q));
  } catch (e) {
    if (!(e instanceof TavirkonError)) throw e;
    showError(e);
    return false;
  }
  shown = q;
  $("results").hidden = false;
  const numerics = r.water_model.dew_numerics === "spreadsheet" ? "-spreadsheet" : "";
  const database = q.database && q.database !== "default" ? `, database: ${databaseFiles[q.database]}` : "";
  $("result-title").textContent =
    `${r.equation}   (H2O: ${r.water_model.water}${numerics}, dielectric constant: ${r.water_model.dielectric}${database})`;
  showTable(r);
  showPlot(r, q);
  const url = urlOf(q);
  $("permalink").href = url;
  if (record) history.replaceState(null, "", url);
  return true;
}

function downloadCSV() {
  if (!shown) return;
  let text;
  try {
    text = tavirkon.reactionCSV(shown.reaction, computeOptions(shown));
  } catch (e) {
    if (!(e instanceof TavirkonError)) throw e;
    clearErrors();
    showError(e);
    return;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([text], { type: "text/csv" }));
  link.download = "logk.csv";
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// ---- The reaction field: completion of names and the live balance check ----

let catalogue = [];
const completion = { start: 0, end: 0, items: [], selected: -1 };

// The term at the caret: from the last " + " or " = " before it to the next
// after it, less a leading coefficient and its blank.
function termAtCaret(text, caret) {
  const separators = / [+=] /g;
  let start = 0;
  let end = text.length;
  for (const m of text.matchAll(separators)) {
    if (m.index + m[0].length <= caret) start = m.index + m[0].length;
    else if (m.index >= caret) {
      end = m.index;
      break;
    }
  }
  const coefficient = /^\s*(\d+(\.\d*)?([eE][+-]?\d+)?|\d+\/\d+)\s+/.exec(text.slice(start, end));
  if (coefficient) start += coefficient[0].length;
  return { start, end, word: text.slice(start, Math.max(start, caret)) };
}

function matches(word) {
  const w = word.toLowerCase();
  const first = [];
  const then = [];
  for (const entry of catalogue) {
    const n = entry.name.toLowerCase();
    if (n.startsWith(w)) first.push(entry);
    else if (n.includes(w)) then.push(entry);
  }
  return [...first, ...then].slice(0, 12);
}

function hideCompletion() {
  $("names").hidden = true;
  $("reaction").setAttribute("aria-expanded", "false");
  completion.items = [];
  completion.selected = -1;
}

function showCompletion() {
  const input = $("reaction");
  const caret = input.selectionStart ?? input.value.length;
  const term = termAtCaret(input.value, caret);
  const items = term.word.trim() === "" ? [] : matches(term.word.trim());
  if (items.length === 0 || (items.length === 1 && items[0].name === input.value.slice(term.start, term.end))) {
    hideCompletion();
    return;
  }
  Object.assign(completion, { start: term.start, end: term.end, items, selected: -1 });
  const list = $("names");
  list.replaceChildren(
    ...items.map((entry, k) => {
      const li = document.createElement("li");
      li.id = `name-${k}`;
      li.setAttribute("role", "option");
      li.append(entry.name);
      const kind = document.createElement("small");
      kind.textContent = entry.kind;
      li.append(kind);
      li.addEventListener("mousedown", (event) => {
        event.preventDefault();
        acceptCompletion(k);
      });
      return li;
    }),
  );
  list.hidden = false;
  input.setAttribute("aria-expanded", "true");
}

function selectCompletion(k) {
  completion.selected = k;
  for (const [i, li] of [...$("names").children].entries()) li.setAttribute("aria-selected", String(i === k));
  if (k >= 0) $(`name-${k}`).scrollIntoView({ block: "nearest" });
}

function acceptCompletion(k) {
  const input = $("reaction");
  const name = completion.items[k].name;
  const text = input.value;
  input.value = text.slice(0, completion.start) + name + text.slice(completion.end);
  const caret = completion.start + name.length;
  input.setSelectionRange(caret, caret);
  hideCompletion();
  checkBalance();
}

let balanceTimer = 0;

function checkBalance() {
  clearTimeout(balanceTimer);
  const status = $("reaction-status");
  const text = $("reaction").value.trim();
  if (text === "") {
    status.textContent = "";
    return;
  }
  try {
    const b = tavirkon.balance(text);
    status.className = `status ${b.balanced ? "good" : "bad"}`;
    status.textContent = b.balanced ? `balances: ${b.equation}` : `does not balance (products minus reactants): ${b.imbalance}`;
  } catch (e) {
    if (!(e instanceof TavirkonError)) throw e;
    status.className = "status bad";
    status.textContent = e.message;
  }
}

function wireReactionField() {
  const input = $("reaction");
  input.addEventListener("input", () => {
    $("reaction-error").textContent = "";
    input.removeAttribute("aria-invalid");
    showCompletion();
    clearTimeout(balanceTimer);
    balanceTimer = setTimeout(checkBalance, 150);
  });
  input.addEventListener("keydown", (event) => {
    if ($("names").hidden) return;
    const n = completion.items.length;
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      const k = completion.selected;
      selectCompletion(event.key === "ArrowDown" ? (k < n - 1 ? k + 1 : 0) : k > 0 ? k - 1 : n - 1);
    } else if ((event.key === "Enter" || event.key === "Tab") && completion.selected >= 0) {
      event.preventDefault();
      acceptCompletion(completion.selected);
    } else if (event.key === "Escape") {
      hideCompletion();
    }
  });
  input.addEventListener("blur", () => setTimeout(hideCompletion, 100));
}

// ---- The database ----

// Makes the chosen bundled database the page's (loading it the first time);
// false, with the reason beside the choice, when it cannot be loaded.
async function useDatabase(name) {
  const key = name in databaseFiles ? name : "default";
  try {
    loaded[key] ??= load({ database: databaseFiles[key] });
    tavirkon = await loaded[key];
  } catch (e) {
    delete loaded[key];
    $("database-error").textContent = `The database could not be loaded: ${e.message}`;
    return false;
  }
  $("database-error").textContent = "";
  window.tavirkon = tavirkon;
  catalogue = tavirkon.catalogue();
  return true;
}

// ---- The diagram view ----

const presets = {
  fe: { element: "Fe", minerals: "", x: "pH:0:14", y: "Eh:-1:1.2", T: 25, P: "1", total: -6 },
  "fe-fo2": { element: "Fe", minerals: "", x: "pH:0:14", y: "log fO2:-80:0", T: 25, P: "1", total: -6 },
  ksil: { element: "", minerals: "K-FELDSPAR MUSCOVITE KAOLINITE QUARTZ", x: "log a SiO2,aq:-6:-1", y: "log a K+/H+:0:8",
    T: 200, P: "psat", total: -6 },
};

function showView(name) {
  for (const view of ["logk", "diagram"]) {
    $(`${view}-view`).hidden = view !== name;
    $(`view-${view}`).setAttribute("aria-selected", String(view === name));
  }
  if (name === "diagram") scheduleDiagram();
}

function fillDiagramForm(p) {
  $("d-element").value = p.element;
  $("d-minerals").value = p.minerals;
  $("d-x").value = p.x;
  $("d-y").value = p.y;
  $("d-T").value = String(p.T);
  $("d-P-mode").value = p.P === "psat" ? "psat" : "value";
  if (p.P !== "psat") $("d-P").value = p.P;
  $("d-total").value = String(p.total);
}

// "Cl-=1e-3 HCO3-=0.01" as {species: activity}; null when a pair is not one.
function activitiesFrom(text) {
  const out = {};
  for (const pair of text.split(/[\s,;]+/).filter((w) => w !== "")) {
    const k = pair.lastIndexOf("=");
    const value = Number(pair.slice(k + 1));
    if (k <= 0 || pair.slice(k + 1).trim() === "" || !Number.isFinite(value)) return null;
    out[pair.slice(0, k)] = value;
  }
  return out;
}

// The options of tavirkon.diagram from the form.
function diagramOptions() {
  const total = 10 ** Number($("d-total").value);
  const psat = $("d-P-mode").value === "psat";
  const o = {
    x: $("d-x").value.trim(),
    y: $("d-y").value.trim(),
    T: Number($("d-T").value),
    P: psat ? "psat" : Number($("d-P").value),
    totalActivity: Number(total.toPrecision(6)),
    water: $("d-water").value,
  };
  const element = $("d-element").value.trim();
  if (element !== "") o.element = element;
  const minerals = $("d-minerals").value.trim();
  if (minerals !== "") o.minerals = minerals;
  const activities = activitiesFrom($("d-activities").value);
  if (activities === null) throw new TavirkonError({ message: "write each activity as SPECIES=VALUE (Cl-=1e-3)", field: "activities" });
  if (Object.keys(activities).length) o.activities = activities;
  return o;
}

// The sliders span the range of the chosen H2O model: DEW reaches 1200 degC and 60 kbar.
function diagramRanges() {
  const dew = $("d-water").value === "dew";
  $("d-T").max = dew ? "1200" : "600";
  $("d-P").max = dew ? "60000" : "5000";
  $("d-P").step = dew ? "100" : "1";
}

function showDiagramLabels() {
  diagramRanges();
  $("d-T-value").textContent = $("d-T").value;
  const psat = $("d-P-mode").value === "psat";
  $("d-P").hidden = psat;
  $("d-P-value").textContent = psat ? "Psat" : `${$("d-P").value} bar`;
  $("d-total-value").textContent = Number((10 ** Number($("d-total").value)).toPrecision(6)).toExponential();
}

let diagramShown = null;  // {options, diagram} on the page
let diagramFrame = 0;

function scheduleDiagram() {
  showDiagramLabels();
  if (!tavirkon || diagramFrame) return;
  diagramFrame = requestAnimationFrame(() => {
    diagramFrame = 0;
    computeDiagram();
  });
}

function computeDiagram() {
  for (const el of document.querySelectorAll("#diagram-view .error")) el.textContent = "";
  let options;
  let d;
  const start = performance.now();
  try {
    options = diagramOptions();
    d = tavirkon.diagram(options);
  } catch (e) {
    if (!(e instanceof TavirkonError)) throw e;
    const place = $(`d-${e.field}-error`) || $("d-element-error");
    place.textContent = e.message;
    return false;
  }
  const ms = performance.now() - start;
  diagramShown = { options, diagram: d };
  drawDiagram($("diagram"), d);
  $("diagram").dataset.T = String(options.T);  // the temperature drawn
  const note = (d.candidates.find((c) => c.note) || {}).note;
  const none = d.fields.length === 0 ? `; no candidate has a number here${note ? ` (${note})` : ""}`
    : d.unclaimed && d.unclaimed.area > 0 ? "; part of the plot is won by no candidate (grey)" : "";
  $("diagram-status").className = "status";
  $("diagram-status").textContent = `${d.fields.length} fields, ${d.kind}, computed in ${ms.toFixed(1)} ms${none}`;
  const body = $("d-boundaries").tBodies[0];
  body.replaceChildren();
  for (const b of [...d.boundaries, ...d.limits]) {
    const tr = body.insertRow();
    const logK = b.logK === null || b.logK === undefined ? "" : Number(b.logK).toFixed(4);
    for (const t of ["left" in b ? `${b.left} | ${b.right}` : b.species, b.reaction, logK, b.equation || ""]) tr.insertCell().textContent = t;
  }
  return true;
}

function downloadDiagram(format) {
  if (!diagramShown) return;
  let text;
  try {
    text = tavirkon.diagramText(diagramShown.options, format);
  } catch (e) {
    if (!(e instanceof TavirkonError)) throw e;
    $("d-element-error").textContent = e.message;
    return;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([text], { type: format === "svg" ? "image/svg+xml" : "application/json" }));
  link.download = `diagram.${format}`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

function wireDiagramView() {
  $("view-logk").addEventListener("click", () => showView("logk"));
  $("view-diagram").addEventListener("click", () => showView("diagram"));
  $("d-preset").addEventListener("change", () => {
    const p = presets[$("d-preset").value];
    if (p) fillDiagramForm(p);
    scheduleDiagram();
  });
  for (const id of ["d-T", "d-P", "d-total"]) $(id).addEventListener("input", scheduleDiagram);
  for (const id of ["d-element", "d-minerals", "d-x", "d-y", "d-activities", "d-P-mode", "d-water"])
    $(id).addEventListener("change", () => {
      $("d-preset").value = "custom";
      scheduleDiagram();
    });
  $("diagram-form").addEventListener("submit", (event) => {
    event.preventDefault();
    scheduleDiagram();
  });
  $("d-download-svg").addEventListener("click", () => downloadDiagram("svg"));
  $("d-download-json").addEventListener("click", () => downloadDiagram("json"));
  window.addEventListener("resize", () => diagramShown && !$("diagram-view").hidden && drawDiagram($("diagram"), diagramShown.diagram));
  showDiagramLabels();
}

// ---- Start ----

async function start() {
  $("P-mode").addEventListener("change", showPressureValues);
  $("water").addEventListener("change", waterChosen);
  fillForm(questionFromURL());
  wireDiagramView();
  if (new URLSearchParams(location.search).get("view") === "diagram") showView("diagram");
  try {
    tavirkon = await load();
  } catch (e) {
    $("load-status").textContent = `The equations could not be loaded: ${e.message}`;
    throw e;
  }
  loaded.default = Promise.resolve(tavirkon);
  window.tavirkon = tavirkon;
  catalogue = tavirkon.catalogue();
  $("load-status").textContent = "";
  $("compute").disabled = false;
  wireReactionField();
  $("question").addEventListener("submit", (event) => {
    event.preventDefault();
    hideCompletion();
    const q = questionFromForm();
    useDatabase(q.database).then((ok) => ok && compute(q));
  });
  $("download").addEventListener("click", downloadCSV);
  if (!$("diagram-view").hidden) scheduleDiagram();
  window.addEventListener("resize", () => {
    if (plot) plot.setSize({ width: Math.max(260, $("plot").clientWidth), height: plot.height });
  });
  const q = questionFromURL();
  if (q.reaction !== "") {
    if (await useDatabase(q.database)) {
      checkBalance();
      compute(q, { record: false });
    }
  }
}

window.tavirkonReady = start();
