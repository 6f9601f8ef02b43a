// The log K calculator in a real browser: serves the built site on
// 127.0.0.1, drives the system's chromium headless through puppeteer-core,
// and holds the page to the native command line's numbers.
//
//   node web/test/browser_test.mjs --site DIR --tavirkon EXE [--timing EXE] [--chromium PATH] [--artifacts DIR]
//
// Prints one line per check and "N passed, N failed"; exits 1 when a check
// fails. The speed figures are printed, not checked.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { delimiter, dirname, extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

// ---- Arguments, the native program and the browser ----

function parseArguments(argv) {
  const a = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) throw new Error(`usage: browser_test.mjs --site DIR --tavirkon EXE ...`);
    a[argv[i].slice(2)] = argv[i + 1];
  }
  if (!a.site || !a.tavirkon) throw new Error("usage: browser_test.mjs --site DIR --tavirkon EXE [--timing EXE] [--chromium PATH]");
  return a;
}

function findChromium(setting) {
  if (setting) return setting;
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const p = join(dir, name);
      if (dir && existsSync(p)) return p;
    }
  return null;
}

// glibc picks FMA versions of exp, log and pow on processors that have the
// instruction; their last bits differ now and then from the plain versions,
// which WebAssembly (no fused multiply-add) shares, and the derivatives of the
// H2O equations carry that to the 11th digit. The reference run therefore
// takes the plain versions; the program's default run is compared too, to a
// tolerance.
const plainLibm = { ...process.env, GLIBC_TUNABLES: "glibc.cpu.hwcaps=-AVX2,-FMA" };

function native(exe, args, env = plainLibm) {
  return execFileSync(exe, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"], env });
}

function nativeRefusal(exe, args) {
  try {
    native(exe, args);
  } catch (e) {
    return e.stderr.trim().replace(/^tavirkon: /, "");
  }
  throw new Error(`tavirkon ${args.join(" ")} did not refuse`);
}

// RFC 4180 rows: quoted cells may hold commas.
function parseCSV(text) {
  const rows = [];
  for (const line of text.split("\n")) {
    if (line === "") continue;
    const cells = [];
    let cell = "";
    let quoted = false;
    for (let i = 0; i < line.length; ++i) {
      const c = line[i];
      if (quoted) {
        if (c === '"' && line[i + 1] === '"') {
          cell += '"';
          ++i;
        } else if (c === '"') quoted = false;
        else cell += c;
      } else if (c === '"') quoted = true;
      else if (c === ",") {
        cells.push(cell);
        cell = "";
      } else cell += c;
    }
    cells.push(cell);
    rows.push(cells);
  }
  // Columns by name, less the unit ("dG_cal/mol" is dG).
  const names = new Set(["dG_only", "near_transition", "beyond_T_limit", "beyond_P_limit", "in_critical_region",
    "mineral_volume_constant", "h2o_extrapolated", "water_model"]);
  const key = (h) => (names.has(h) ? h : h.startsWith("dalpha_dT") ? "dalpha_dT" : h.split("_")[0]);
  const [head, ...body] = rows;
  return body.map((r) => Object.fromEntries(head.map((h, k) => [key(h), r[k]])));
}

// The rows of the command line's table as the page shows them: the nine
// numbers as printed, then the caution ("" where there is none).
function tableRows(text) {
  return text.split("\n").slice(2).filter((l) => l.trim() !== "").map((l) => {
    const words = l.trim().split(/\s+/);
    return [...words.slice(0, 9), words.slice(9).join(" ")];
  });
}

function sameTable(shown, cli, what) {
  const rows = tableRows(cli);
  expect(shown.length === rows.length, `${what}: ${shown.length} rows for ${rows.length}`);
  shown.forEach((row, i) => expect(row.join("|") === rows[i].join("|"), `${what} row ${i}: ${row.join("|")} for ${rows[i].join("|")}`));
}

// ---- A static server for the site ----

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
  ".dat": "application/octet-stream" };

function serve(root) {
  const base = resolve(root);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const file = normalize(join(base, path.endsWith("/") ? `${path}index.html` : path));
    if (!file.startsWith(base + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

// ---- Checks ----

let passed = 0;
let failed = 0;

async function check(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok      ${name}`);
  } catch (e) {
    ++failed;
    console.log(`FAILED  ${name}\n        ${String(e.stack || e).split("\n").join("\n        ")}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The JS number of a computed value and the native CSV cell hold the same
// double (an empty cell: no number).
function sameNumber(value, cell) {
  return cell === "" ? value === null : value !== null && value === Number(cell);
}

// The questions the page and the command line both answer, among them every
// rejection and caution.
const questions = [
  { equation: "QUARTZ = SiO2,aq", T: "0:350:25", P: "psat" },
  { equation: "CALCITE + H+ = Ca+2 + HCO3-", T: "0:300:50", P: "500,1000,5000" },
  { equation: "2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O", T: "298.15,423.15,573.15", P: "psat1", units: "K,MPa,J" },
  { equation: "QUARTZ = SiO2,aq", T: "500:700:25", P: "1000", water: "iapws95", dielectric: "iapws97" },  // near the transition
  { equation: "CALCITE + H+ = Ca+2 + HCO3-", T: "350:550:50", P: "250,400" },  // dG only, beyond the aqueous range
];

const flagNames = ["dG_only", "near_transition", "beyond_T_limit", "beyond_P_limit"];

function cliArguments(q) {
  return ["reaction", q.equation, "--T", q.T, "--P", q.P, "--units", q.units || "C,bar,cal", "--water",
    q.water || "hgk", "--dielectric", q.dielectric || "johnson-norton", "--format", "csv", "-j", "1"];
}

async function main() {
  const args = parseArguments(process.argv.slice(2));
  const chromium = findChromium(args.chromium || process.env.TAVIRKON_CHROMIUM);
  if (!chromium) throw new Error("no chromium on PATH");
  const artifacts = args.artifacts || join(args.site, "..", "browser-test");
  mkdirSync(artifacts, { recursive: true });

  const server = await serve(args.site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = mkdtempSync(join(tmpdir(), "tavirkon-chromium-"));
  const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");  // chromium refuses to start as root without it
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, userDataDir: profile });

  const problems = [];
  // The link opened in a new tab shows the same table: the values of its form fields `ids` there.
  const linkedForm = async (url, table, ids) => {
    const other = await browser.newPage();
    other.on("console", (m) => m.type() === "error" && problems.push(`console error: ${m.text()}`));
    await other.goto(url, { waitUntil: "networkidle0" });
    await other.evaluate(() => window.tavirkonReady);
    await other.waitForSelector("#table tbody tr");
    expect((await other.$eval("#table", (t) => t.outerHTML)) === table, "the linked page shows another table");
    const form = await other.evaluate((names) => names.map((id) => document.getElementById(id).value), ids);
    await other.close();
    return form;
  };
  let loadedBytes = 0;
  const page = await browser.newPage();
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warn") problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
  page.on("response", (r) => {
    if (r.url().startsWith("data:")) return;
    if (!r.url().startsWith(origin)) problems.push(`request outside the site: ${r.url()}`);
    else if (r.status() !== 200) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  // Bytes transferred, headers included, as the browser counts them.
  const network = await page.createCDPSession();
  await network.send("Network.enable");
  network.on("Network.loadingFinished", (e) => (loadedBytes += e.encodedDataLength));

  try {
    await check("the page loads the module and the database without console errors, under 3 MB", async () => {
      await page.goto(`${origin}/`, { waitUntil: "networkidle0" });
      await page.evaluate(() => window.tavirkonReady);
      expect(await page.$eval("#compute", (b) => !b.disabled), "the Compute button stays disabled");
      expect(problems.length === 0, problems.join("\n"));
      console.log(`        first load: ${(loadedBytes / 1024).toFixed(0)} KiB`);
      expect(loadedBytes < 3e6, `first load ${loadedBytes} bytes`);
    });

    await check("tavirkon.reaction returns the command line's numbers, and reactionCSV its CSV byte for byte", async () => {
      let differing = 0;
      let compared = 0;
      for (const q of questions) {
        const cli = native(args.tavirkon, cliArguments(q));
        const rows = parseCSV(cli);
        const got = await page.evaluate(({ flagNames, ...q }) => {
          const r = window.tavirkon.reaction(q.equation, { T: q.T, P: q.P, units: q.units, water: q.water, dielectric: q.dielectric });
          const nums = (a) => a.map((x) => (Number.isNaN(x) ? null : x));
          const out = { csv: window.tavirkon.reactionCSV(q.equation, { T: q.T, P: q.P, units: q.units, water: q.water, dielectric: q.dielectric }) };
          for (const k of ["T", "P", "rho", "logK", "dG", "dH", "dS", "dV", "dCp"]) out[k] = nums(r[k]);
          out.reason = r.reason;
          for (const k of flagNames) out[k] = r[k];
          return out;
        }, { ...q, flagNames });
        expect(got.logK.length === rows.length, `${q.equation}: ${got.logK.length} points for ${rows.length}`);
        rows.forEach((row, i) => {
          for (const k of ["T", "P", "rho", "logK", "dG", "dH", "dS", "dV", "dCp"])
            expect(sameNumber(got[k][i], row[k]), `${q.equation} row ${i} ${k}: ${got[k][i]} in the page, ${row[k]} from tavirkon`);
          expect(got.reason[i] === row.rejected, `${q.equation} row ${i}: "${got.reason[i]}" for "${row.rejected}"`);
          for (const k of flagNames) expect(got[k][i] === (row[k] === "1"), `${q.equation} row ${i} ${k}`);
        });
        expect(got.csv === cli, `${q.equation}: the page's CSV differs from the command line's`);
        const usual = parseCSV(native(args.tavirkon, cliArguments(q), process.env));
        usual.forEach((row, i) => {
          for (const k of ["logK", "dG", "dH", "dS", "dV", "dCp"]) {
            const a = got[k][i];
            const b = row[k] === "" ? null : Number(row[k]);
            if (a === b) continue;
            ++differing;
            expect(a !== null && b !== null && Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b)),
              `${q.equation} row ${i} ${k}: ${a} in the page, ${b} from the default run`);
          }
          compared += 6;
        });
      }
      console.log(`        ${differing} of ${compared} values differ from the default run (FMA versions of exp, log, pow) in the last digits`);
    });

    await check("tavirkon.species and tavirkon.water return the command line's numbers", async () => {
      const cases = [
        { what: "species", name: "Na+", T: "25,300", P: "psat", keys: ["G", "H", "S", "V", "Cp"] },
        { what: "water", T: "25:375:50", P: "psat", keys: ["rho", "G", "H", "S", "Cp", "alpha", "beta", "epsilon", "Z", "Y", "Q", "X"] },
      ];
      for (const c of cases) {
        const cli = native(args.tavirkon, [c.what, ...(c.name ? [c.name] : []), "--T", c.T, "--P", c.P, "--format", "csv", "-j", "1"]);
        const rows = parseCSV(cli);
        const got = await page.evaluate((c) => {
          const r = c.what === "water" ? window.tavirkon.water({ T: c.T, P: c.P }) : window.tavirkon.species(c.name, { T: c.T, P: c.P });
          return Object.fromEntries(c.keys.map((k) => [k, r[k].map((x) => (Number.isNaN(x) ? null : x))]));
        }, c);
        rows.forEach((row, i) => {
          for (const k of c.keys) expect(sameNumber(got[k][i], row[k]), `${c.what} row ${i} ${k}: ${got[k][i]} for ${row[k]}`);
        });
      }
    });

    await check("refusals carry the command line's messages, the close names and the field at fault", async () => {
      const cases = [
        { equation: "QUARTZ = SiO2,aq + H2O", T: "25", P: "1", field: "equation", type: "UnbalancedReactionError" },
        { equation: "quartz = SiO2,aq", T: "25", P: "1", field: "equation", type: "UnknownSpeciesError" },
        { equation: "QUARTZ = SiO2,aq", T: "0:350:30", P: "1", field: "T", type: "TavirkonError" },
      ];
      for (const c of cases) {
        const message = nativeRefusal(args.tavirkon, ["reaction", c.equation, "--T", c.T, "--P", c.P]);
        const e = await page.evaluate((c) => {
          try {
            window.tavirkon.reaction(c.equation, { T: c.T, P: c.P });
          } catch (e) {
            return { name: e.name, message: e.message, field: e.field, suggestions: e.suggestions || null };
          }
          return null;
        }, c);
        expect(e !== null, `${c.equation} with T ${c.T} was not refused`);
        expect(e.name === c.type && e.field === c.field, `${c.equation}: ${e.name} at ${e.field}`);
        expect(message.includes(e.message), `"${e.message}" for the command line's "${message}"`);
        if (c.type === "UnknownSpeciesError") expect(e.suggestions.includes("QUARTZ"), `suggestions ${e.suggestions}`);
      }
    });

    // Arguments cross into the page as JSON: {number: "NaN"} stands for a
    // number JSON does not hold.
    await page.evaluate(() => {
      const revive = (x) => {
        if (Array.isArray(x)) return x.map(revive);
        if (x && typeof x === "object") return "number" in x ? Number(x.number) : Object.fromEntries(Object.entries(x).map(([k, v]) => [k, revive(v)]));
        return x;
      };
      window.withNumbers = revive;
    });

    await check("every error of the core and every bad argument throws a TavirkonError of its own, never a bare value", async () => {
      // A stray line in the database: at the top the counts cannot be read
      // (the load is refused), further down the records after it shift (the
      // species read there are refused).
      const strayLine = [
        { line: 0, species: "QUARTZ", message: "record 1" },
        { line: 899, species: "CO2,g", message: "is not a number" },
      ];
      const calls = [
        { call: "reaction", args: ["QUARTZ = SiO2,aq", { T: 25, P: 1, checkBalance: "no" }], field: "checkBalance", message: "true or false" },
        { call: "reaction", args: ["QUARTZ = SiO2,aq", { T: [25, { number: "NaN" }], P: 1 }], field: "T", message: "finite numbers" },
        { call: "species", args: ["QUARTZ", { T: 25, P: [{ number: "Infinity" }] }], field: "P", message: "finite numbers" },
        { call: "reaction", args: ["QUARTZ = SiO2,aq", { T: 25, P: 1, dielectric: "vacuum" }], field: "dielectric", message: "vacuum" },
        { call: "diagram", args: [{ element: "Fe", x: "pH:0:14", y: "Eh:-1:1.2", dielectric: "vacuum" }], field: "dielectric", message: "vacuum" },
        { call: "reaction", args: ["QUARTZ = SiO2,aq", { T: 25, P: 1, dew_numerics: "spreadsheet" }], field: "dew_numerics", message: "spreadsheet" },
        { call: "names", args: ["rocks"], field: "kind", message: "rocks" },
        { call: "closeNames", args: ["quartz", -1], field: "maxCount", message: "from 0 to 1000" },
        { call: "closeNames", args: ["quartz", 2 ** 32 + 3], field: "maxCount", message: "from 0 to 1000" },
        { call: "fixedText", args: [[1], 1e9], field: "decimals", message: "from 0 to 100" },
        { call: "fixedText", args: [[1], 2.5], field: "decimals", message: "from 0 to 100" },
        { call: "fixedText", args: [[1], "3"], field: "decimals", message: "from 0 to 100" },
        { call: "fixedText", args: [5, 3], field: "values", message: "array of numbers" },
        { call: "fixedText", args: [[1, "2"], 3], field: "values", message: "numbers only" },
        { call: "h2oRequestSeconds", args: [25, 1, 0, 0], field: "repeats", message: "from 1 to" },
        { call: "h2oRequestSeconds", args: [25, 1, 10, 0], field: "rounds", message: "from 1 to 64" },
        { call: "h2oRequestSeconds", args: [25, 1, 10, 65], field: "rounds", message: "from 1 to 64" },
        { call: "h2oRequestSeconds", args: [{ number: "NaN" }, 1, 10, 1], field: "T", message: "finite number" },
        { call: "h2oRequestSeconds", args: [25, 1e9, 10, 1], field: "T", message: "limits of the H2O equations" },
      ];
      const got = await page.evaluate(async ({ strayLine, calls }) => {
        const { load } = await import("./tavirkon.js");
        const caught = (body) => {
          try {
            body();
          } catch (e) {
            return { isError: e instanceof Error, name: e.name, message: String(e.message), field: e.field };
          }
          return null;
        };
        const text = await (await fetch("kovadata.dat")).text();
        const lines = text.split("\n");
        const databases = [];
        for (const c of strayLine) {
          const bad = [...lines.slice(0, c.line), "stray line", ...lines.slice(c.line)].join("\n");
          const url = `data:application/octet-stream;base64,${btoa(bad)}`;
          let t = null;
          let error = null;
          try {
            t = await load({ database: url });
          } catch (e) {
            error = { isError: e instanceof Error, name: e.name, message: String(e.message), field: e.field };
          }
          databases.push(error ?? caught(() => t.species(c.species, { T: 25, P: 1 })));
        }
        return { databases, calls: calls.map((c) => caught(() => window.tavirkon[c.call](...window.withNumbers(c.args)))) };
      }, { strayLine, calls });
      const expectError = (e, what, field, message) => {
        expect(e !== null, `${what} was not refused`);
        expect(e.isError && e.name === "TavirkonError", `${what}: ${e.name} "${e.message}"`);
        expect(field === undefined || e.field === field, `${what}: the field ${e.field} for ${field}`);
        expect(e.message.includes(message), `${what}: "${e.message}" does not say "${message}"`);
      };
      strayLine.forEach((c, k) => expectError(got.databases[k], `a stray line at line ${c.line + 1}`, undefined, c.message));
      calls.forEach((c, k) => expectError(got.calls[k], `${c.call}(${JSON.stringify(c.args)})`, c.field, c.message));
    });

    await check("fixedText writes every number as text that reads back, and the H2O timing takes sound arguments", async () => {
      const cases = [
        { values: [1e308, -1e308, 1e15, 999999999999999.9, 123.456, -0.0004, NaN, Infinity, -Infinity, 5e-324], decimals: 3,
          text: ["1e+308", "-1e+308", "1e+15", "999999999999999.875", "123.456", "-0.000", "-", "inf", "-inf", "0.000"] },
        { values: [1.5], decimals: 100, text: [`1.5${"0".repeat(99)}`] },
        { values: [2, 1e300], typed: true, decimals: 0, text: ["2", "1e+300"] },
      ];
      for (const c of cases) {
        const values = c.values.map((x) => (Number.isFinite(x) ? x : { number: String(x) }));
        const text = await page.evaluate((c, values) => {
          const v = window.withNumbers(values);
          return window.tavirkon.fixedText(c.typed ? new Float64Array(v) : v, c.decimals);
        }, c, values);
        expect(text.join(" ") === c.text.join(" "), `fixedText(${c.values}, ${c.decimals}) gives ${text.join(" ")}`);
      }
      // A thousand requests take milliseconds, well above the page's coarse clock.
      const seconds = await page.evaluate(() => window.tavirkon.h2oRequestSeconds(25, 1, 1000, 1));
      expect(Number.isFinite(seconds) && seconds > 0, `h2oRequestSeconds(25, 1, 1000, 1) gives ${seconds}`);
    });

    await check("a request larger than the page can hold is refused by its size, in its field, before it is computed", async () => {
      const cases = [
        { call: "reaction", args: ["QUARTZ = SiO2,aq", { T: "0:9999999:1", P: 1 }], field: "T", points: "10000000 points" },
        { call: "reaction", args: ["QUARTZ = SiO2,aq", { T: "0:999:1", P: "1:10000:1" }], field: "P", points: "10000000 points" },
        { call: "reaction", args: ["QUARTZ = SiO2,aq", { T: "0:1e300:1", P: 1 }], field: "T", points: "1e+300 points" },
        { call: "reactionCSV", args: ["QUARTZ = SiO2,aq", { T: "0:999:1", P: "1:2000:1" }], field: "P", points: "2000000 points" },
        { call: "species", args: ["QUARTZ", { T: "psat", P: "1:200:0.00001" }], field: "P", points: "19900001 points" },
        { call: "water", args: [{ T: Array.from({ length: 2000 }, (_, k) => k / 10), rho: "0.01:1:0.0001" }], field: "rho", points: "19802000 points" },
      ];
      const got = await page.evaluate((cases) => cases.map((c) => {
        const start = performance.now();
        try {
          window.tavirkon[c.call](...c.args);
        } catch (e) {
          return { name: e.name, message: e.message, field: e.field, ms: performance.now() - start };
        }
        return null;
      }), cases);
      cases.forEach((c, k) => {
        const e = got[k];
        expect(e !== null, `${c.call} ${JSON.stringify(c.args[c.args.length - 1]).slice(0, 80)} was not refused`);
        expect(e.name === "TavirkonError" && e.field === c.field, `${e.name} in ${e.field}: ${e.message}`);
        expect(e.message.startsWith(`a request of ${c.points} takes about `) && / MB to hold its result; the page holds at most \d+ such points \(500 MB\)$/.test(e.message),
          `the message "${e.message}"`);
        expect(e.ms < 1000, `refused after ${e.ms} ms`);
      });
      // The page shows it beside the field, and the next question is answered.
      await page.$eval("#reaction", (i) => (i.value = "QUARTZ = SiO2,aq"));
      await page.$eval("#T", (i) => (i.value = "0:9999999:1"));
      await page.select("#P-mode", "psat");
      await page.click("#compute");
      const shown = await page.$eval("#T-error", (p) => p.textContent);
      expect(shown.startsWith("a request of 10000000 points"), `the temperature field says "${shown}"`);
      const logK = await page.evaluate(() => window.tavirkon.reaction("QUARTZ = SiO2,aq", { T: 25, P: 1 }).logK[0]);
      expect(Number.isFinite(logK), `log K ${logK} after the refusal`);
    });

    await check("typing a reaction and pressing Compute fills the table, draws the plot and downloads the CSV", async () => {
      await page.click("#reaction", { clickCount: 3 });
      await page.keyboard.press("Backspace");
      // The keyboard takes the first name offered, the mouse another.
      await page.type("#reaction", "QUART");
      await page.waitForSelector("#names:not([hidden]) li");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
      const first = await page.$eval("#reaction", (i) => i.value);
      expect(first === "QUARTZ", `the keyboard completed "QUART" to "${first}"`);
      await page.type("#reaction", " = SiO2");
      await page.waitForSelector("#names:not([hidden]) li");
      const offered = await page.$$eval("#names li", (li) => li.map((x) => x.firstChild.textContent));
      expect(offered.includes("SiO2,aq"), `completion offers ${offered.join(", ")}`);
      await page.evaluate(() => {
        const i = [...document.querySelectorAll("#names li")].findIndex((li) => li.firstChild.textContent === "SiO2,aq");
        document.querySelectorAll("#names li")[i].dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
      });
      expect((await page.$eval("#reaction", (i) => i.value)) === "QUARTZ = SiO2,aq", "completion did not fill the name");
      await page.waitForFunction(() => document.querySelector("#reaction-status").textContent.startsWith("balances"));
      await page.$eval("#T", (i) => (i.value = ""));
      await page.type("#T", "0:350:25");
      await page.select("#P-mode", "psat");
      await page.click("#compute");
      await page.waitForSelector("#table tbody tr");
      const cells = await page.$$eval("#table tbody tr", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
      const table = native(args.tavirkon, ["reaction", "QUARTZ = SiO2,aq", "--T", "0:350:25", "--P", "psat", "-j", "1"])
        .split("\n").slice(2).filter((l) => l.trim() !== "");
      expect(cells.length === table.length, `${cells.length} rows for ${table.length}`);
      cells.forEach((row, i) => {
        const words = table[i].trim().split(/\s+/);
        expect(row.slice(0, 9).join(" ") === words.slice(0, 9).join(" "), `row ${i}: ${row.slice(0, 9).join(" ")} for ${words.slice(0, 9).join(" ")}`);
      });
      // Download CSV writes the command line's CSV.
      const downloads = mkdtempSync(join(tmpdir(), "tavirkon-downloads-"));
      const cdp = await page.createCDPSession();
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await page.click("#download");
      const csvFile = join(downloads, "logk.csv");
      for (let k = 0; k < 100 && !existsSync(csvFile); ++k) await new Promise((ok) => setTimeout(ok, 50));
      const expected = native(args.tavirkon, ["reaction", "QUARTZ = SiO2,aq", "--T", "0:350:25", "--P", "psat", "--format", "csv"]);
      expect(existsSync(csvFile) && readFileSync(csvFile, "utf8") === expected, "the downloaded CSV is not the command line's");
      rmSync(downloads, { recursive: true, force: true });
      const shot = join(artifacts, "plot.png");
      const plot = await page.$("#plot");
      const png = await plot.screenshot({ path: shot, encoding: "base64" });
      await page.screenshot({ path: join(artifacts, "page.png"), fullPage: true });
      // Pixels of the line's colour in the screenshot of the plot.
      const inked = await page.evaluate(async (png) => {
        const img = new Image();
        img.src = `data:image/png;base64,${png}`;
        await img.decode();
        const canvas = document.createElement("canvas");
        canvas.width = img.width;
        canvas.height = img.height;
        const g = canvas.getContext("2d");
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, img.width, img.height).data;
        let n = 0;
        for (let k = 0; k < d.length; k += 4) if (Math.abs(d[k] - 31) < 40 && Math.abs(d[k + 1] - 95) < 40 && Math.abs(d[k + 2] - 191) < 40) ++n;
        return n;
      }, png);
      expect(inked > 300, `the plot has ${inked} pixels of the line's colour (screenshot ${shot})`);
      expect(problems.length === 0, problems.join("\n"));
    });

    await check("a bad reaction shows its message beside the reaction field", async () => {
      const message = nativeRefusal(args.tavirkon, ["reaction", "QUARTZ = SiO2,aq + H2O", "--T", "25", "--P", "psat"]);
      await page.$eval("#reaction", (i) => (i.value = ""));
      await page.type("#reaction", "QUARTZ = SiO2,aq + H2O");
      await page.keyboard.press("Escape");
      await page.click("#compute");
      const shown = await page.$eval("#reaction-error", (p) => p.textContent);
      expect(shown !== "" && message.endsWith(shown), `"${shown}" for "${message}"`);
      await page.waitForFunction(() => document.querySelector("#reaction-status").textContent.includes("H: +2, O: +1"));
      await page.$eval("#T", (i) => (i.value = "0:350:30"));
      await page.$eval("#reaction", (i) => (i.value = "QUARTZ = SiO2,aq"));
      await page.click("#compute");
      const T = await page.$eval("#T-error", (p) => p.textContent);
      expect(T.includes("0:350:30"), `the temperature field says "${T}"`);
      expect((await page.$eval("#reaction-error", (p) => p.textContent)) === "", "the reaction field keeps an error");
    });

    await check("the URL holds the whole question and a link reproduces the table", async () => {
      await page.$eval("#reaction", (i) => (i.value = "CALCITE + H+ = Ca+2 + HCO3-"));
      await page.$eval("#T", (i) => (i.value = "25:300:25"));
      await page.select("#P-mode", "value");
      await page.$eval("#P", (i) => (i.value = "500,1000"));
      await page.select("#P-unit", "bar");
      await page.select("#energy", "J");
      await page.select("#water", "iapws95");
      await page.click("#compute");
      await page.waitForFunction(() => location.search.includes("CALCITE"));
      const url = await page.evaluate(() => location.href);
      const table = await page.$eval("#table", (t) => t.outerHTML);
      const form = await linkedForm(url, table, ["reaction", "T", "P-mode", "P", "energy", "water"]);
      expect(form.join("|") === "CALCITE + H+ = Ca+2 + HCO3-|25:300:25|value|500,1000|J|iapws95", `the form reads ${form.join("|")}`);
    });

    // The Deep Earth Water model and its database, chosen in the form.
    const dew = { equation: "CO2,aq + H2O = HCO3- + H+", T: "600", P: "5000,50000" };
    const dewArguments = (q, numerics) => ["reaction", q.equation, "--T", q.T, "--P", q.P, "--water", "dew", "--db", "dew",
      ...(numerics === "sound" ? [] : ["--dew-numerics", numerics]), "-j", "1"];
    const askInForm = async (q, { water, numerics, database }) => {
      // As typed: the balance check follows the new reaction.
      await page.$eval("#reaction", (i, v) => {
        i.value = v;
        i.dispatchEvent(new Event("input"));
      }, q.equation);
      await page.$eval("#T", (i, v) => (i.value = v), q.T);
      await page.select("#T-unit", "C");
      await page.select("#P-mode", "value");
      await page.$eval("#P", (i, v) => (i.value = v), q.P);
      await page.select("#P-unit", "bar");
      await page.select("#energy", "cal");
      await page.select("#water", water);
      if (numerics) await page.select("#dew_numerics", numerics);
      await page.select("#database", database);
      await page.$eval("#result-title", (h) => (h.textContent = ""));
      await page.click("#compute");
      await page.waitForFunction(() => document.querySelector("#result-title").textContent !== "");
      return page.$$eval("#table tbody tr", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    };

    await check("Deep Earth Water with either numerics and the DEW database give the command line's numbers and name the models", async () => {
      for (const numerics of ["sound", "spreadsheet"]) {
        const shown = await askInForm(dew, { water: "dew", numerics, database: "dew" });
        const form = await page.evaluate(() => [document.getElementById("dielectric").value, document.getElementById("dew-numerics-field").hidden]);
        expect(form[0] === "sverjensky2014" && !form[1], `choosing DEW leaves the dielectric ${form[0]}, the numerics hidden: ${form[1]}`);
        const table = native(args.tavirkon, dewArguments(dew, numerics));
        sameTable(shown, table, `DEW ${numerics}`);
        // The command line's title, with the database the page computed on.
        const title = await page.$eval("#result-title", (h) => h.textContent);
        const cliTitle = table.split("\n")[0].trimEnd();
        expect(title === `${cliTitle.slice(0, -1)}, database: dew.dat)`, `the title "${title}" for "${cliTitle}"`);
        expect(title.includes(numerics === "sound" ? "H2O: dew," : "H2O: dew-spreadsheet,"), `the title "${title}"`);
        // The module behind the form now holds the DEW database: its numbers
        // are the command line's to the bit, its CSV byte for byte.
        const csv = native(args.tavirkon, [...dewArguments(dew, numerics), "--format", "csv"]);
        const got = await page.evaluate((q, numerics) => {
          const o = { T: q.T, P: q.P, water: "dew", dew_numerics: numerics };
          const r = window.tavirkon.reaction(q.equation, o);
          const out = { csv: window.tavirkon.reactionCSV(q.equation, o), model: r.water_model };
          for (const k of ["T", "P", "rho", "logK", "dG", "dH", "dS", "dV", "dCp"]) out[k] = r[k];
          return out;
        }, dew, numerics);
        parseCSV(csv).forEach((row, i) => {
          for (const k of ["T", "P", "rho", "logK", "dG", "dH", "dS", "dV", "dCp"])
            expect(sameNumber(got[k][i], row[k]), `DEW ${numerics} row ${i} ${k}: ${got[k][i]} in the page, ${row[k]} from tavirkon`);
        });
        expect(got.csv === csv, `DEW ${numerics}: the page's CSV differs from the command line's`);
        const model = JSON.stringify(got.model);
        expect(model === JSON.stringify({ water: "dew", dielectric: "sverjensky2014", dew_numerics: numerics }), `water_model ${model}`);
      }
    });

    await check("under DEW a state outside the model's range is refused with the reason, one above 1000 °C carries the caution, and a link keeps the choice", async () => {
      const edges = { equation: dew.equation, T: "600,1100,1300", P: "500,20000" };
      const shown = await askInForm(edges, { water: "dew", numerics: "spreadsheet", database: "dew" });
      sameTable(shown, native(args.tavirkon, dewArguments(edges, "spreadsheet")), "DEW at the edges");
      await page.screenshot({ path: join(artifacts, "dew.png"), fullPage: true });
      const cautions = shown.map((row) => row[9]);
      const classes = await page.$$eval("#table tbody tr", (rows) => rows.map((r) => r.className));
      const expected = [
        "outside 1000 to 60000 bar (pressure range of the DEW H2O model)",
        "outside 1000 to 60000 bar (pressure range of the DEW H2O model)",
        "outside 100 to 1200 degC (temperature range of the DEW H2O model)",
        "",
        "H2O extrapolated beyond the fits of its model",
        "outside 100 to 1200 degC (temperature range of the DEW H2O model)",
      ];
      expect(cautions.join("|") === expected.join("|"), `the cautions read ${cautions.join(" | ")}`);
      expect(classes.join(",") === "rejected,rejected,rejected,,,rejected", `the rows' classes ${classes.join(",")}`);
      expect(shown[4][3] !== "-" && shown[0].slice(3, 9).every((c) => c === "-"), "the extrapolated point has no number or the refused one has");
      const url = await page.evaluate(() => location.href);
      const search = new URL(url).searchParams;
      expect(search.get("water") === "dew" && search.get("dew_numerics") === "spreadsheet" && search.get("database") === "dew",
        `the URL ${url}`);
      const table = await page.$eval("#table", (t) => t.outerHTML);
      const form = await linkedForm(url, table, ["water", "dielectric", "dew_numerics", "database"]);
      expect(form.join("|") === "dew|sverjensky2014|spreadsheet|dew", `the linked form reads ${form.join("|")}`);
      expect(problems.length === 0, problems.join("\n"));
    });

    await check("the page starts on the default database and H2O, and goes back to them from DEW", async () => {
      const fresh = await browser.newPage();
      await fresh.goto(`${origin}/`, { waitUntil: "networkidle0" });
      await fresh.evaluate(() => window.tavirkonReady);
      const form = await fresh.evaluate(() => [
        ...["water", "dielectric", "database"].map((id) => document.getElementById(id).value),
        document.getElementById("dew-numerics-field").hidden,
      ]);
      await fresh.close();
      expect(form.join("|") === "hgk|johnson-norton|default|true", `a fresh page's form reads ${form.join("|")}`);
      const q = { equation: "CALCITE + H+ = Ca+2 + HCO3-", T: "25:300:25", P: "500,1000" };
      const shown = await askInForm(q, { water: "hgk", database: "default" });
      const after = await page.evaluate(() => [document.getElementById("dielectric").value, document.getElementById("dew-numerics-field").hidden]);
      expect(after.join("|") === "johnson-norton|true", `back on hgk the form reads ${after.join("|")}`);
      sameTable(shown, native(args.tavirkon, ["reaction", q.equation, "--T", q.T, "--P", q.P, "-j", "1"]), "back on the default database");
      const title = await page.$eval("#result-title", (h) => h.textContent);
      expect(!title.includes("database"), `the title "${title}" names a database`);
      expect(!new URL(await page.evaluate(() => location.href)).searchParams.has("database"), "the URL names the default database");
    });

    await check("the JavaScript example of the documentation's page on the browser runs in the page", async () => {
      const doc = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "..", "..", "docs", "browser.md"), "utf8");
      const block = /```js\n([\s\S]*?)```/.exec(doc);
      expect(block, "no js block in docs/browser.md");
      const code = block[1].replace(/^\s*import \{ load \} from "\.\/tavirkon\.js";$/m, 'const { load } = await import("./tavirkon.js");');
      expect(code !== block[1], "the example does not import load from ./tavirkon.js");
      const result = await page.evaluate(async (code) => {
        try {
          await new (Object.getPrototypeOf(async () => {}).constructor)(code)();
        } catch (e) {
          return `${e.name}: ${e.message}`;
        }
        return "";
      }, code);
      expect(result === "", `the example throws ${result}`);
    });

    // The diagrams the page and the command line both draw.
    const diagrams = [
      { args: ["Fe", "--x", "pH:0:14", "--y", "Eh:-1:1.2", "--T", "25", "--P", "1"],
        options: { element: "Fe", x: "pH:0:14", y: "Eh:-1:1.2", T: 25, P: 1 } },
      { args: ["Fe", "--x", "pH:0:14", "--y", "Eh:-1:1.2", "--T", "250", "--P", "psat", "--activity", "1e-6"],
        options: { element: "Fe", x: "pH:0:14", y: "Eh:-1:1.2", T: 250, P: "psat", totalActivity: 1e-6 } },
      { args: ["--minerals", "K-FELDSPAR MUSCOVITE KAOLINITE QUARTZ", "--x", "log a SiO2,aq:-6:-1", "--y", "log a K+/H+:0:8", "--T", "200", "--P", "psat"],
        options: { minerals: "K-FELDSPAR MUSCOVITE KAOLINITE QUARTZ", x: "log a SiO2,aq:-6:-1", y: "log a K+/H+:0:8", T: 200, P: "psat" } },
      { args: ["Fe", "--x", "pH:0:14", "--y", "Eh:-1:1.2", "--T", "600", "--P", "20000", "--water", "dew"],
        options: { element: "Fe", x: "pH:0:14", y: "Eh:-1:1.2", T: 600, P: 20000, water: "dew" } },
    ];
    const diagramArguments = (args, format) => ["diagram", ...args, "--format", format];

    await check("tavirkon.diagram gives the command line's JSON and SVG byte for byte", async () => {
      for (const c of diagrams) {
        const json = native(args.tavirkon, diagramArguments(c.args, "json"));
        const svg = native(args.tavirkon, diagramArguments(c.args, "svg"));
        const got = await page.evaluate((o) => ({
          json: window.tavirkon.diagramText(o, "json"),
          svg: window.tavirkon.diagramText(o, "svg"),
          fields: window.tavirkon.diagram(o).fields.map((f) => f.species),
        }), c.options);
        expect(got.json === json, `${c.args.join(" ")}: the page's JSON differs from the command line's`);
        expect(got.svg === svg, `${c.args.join(" ")}: the page's SVG differs from the command line's`);
        const fields = JSON.parse(json).fields.map((f) => f.species);
        expect(got.fields.join(" ") === fields.join(" "), `fields ${got.fields} for ${fields}`);
      }
      const refused = await page.evaluate(() => {
        try {
          window.tavirkon.diagram({ element: "Fe", x: "pH:14:0", y: "Eh:-1:1.2" });
        } catch (e) {
          return { name: e.name, message: e.message };
        }
        return null;
      });
      const message = nativeRefusal(args.tavirkon, ["diagram", "Fe", "--x", "pH:14:0", "--y", "Eh:-1:1.2", "--format", "json"]);
      expect(refused !== null && refused.name === "TavirkonError" && message.includes(refused.message),
        `a reversed range: ${JSON.stringify(refused)} for "${message}"`);
    });

    await check("the diagram view draws the native fields and redraws them as the temperature slider moves", async () => {
      await page.click("#view-diagram");
      await page.waitForFunction(() => document.querySelector("#diagram-status").textContent.includes("fields"));
      const drawn = () => page.$$eval("#diagram .field-label", (t) => t.map((x) => x.textContent));
      const at25 = JSON.parse(native(args.tavirkon, diagramArguments(diagrams[0].args, "json")));
      let labels = await drawn();
      expect(labels.join(" ") === at25.fields.map((f) => f.species).join(" "), `labels ${labels} at 25 degC`);
      const paths = await page.$$eval("#diagram path[data-species]", (p) => p.length);
      expect(paths === at25.fields.reduce((n, f) => n + f.polygons.length, 0), `${paths} field paths`);
      await page.select("#d-P-mode", "psat");
      await page.$eval("#d-T", (t) => {
        t.value = "300";
        t.dispatchEvent(new Event("input", { bubbles: true }));
      });
      await page.waitForFunction(() => document.querySelector("#diagram").dataset.T === "300");
      const at300 = JSON.parse(native(args.tavirkon, ["diagram", "Fe", "--x", "pH:0:14", "--y", "Eh:-1:1.2", "--T", "300", "--P", "psat",
        "--format", "json"]));
      labels = await drawn();
      expect(labels.length > 0 && labels.join(" ") === at300.fields.map((f) => f.species).join(" "), `labels ${labels} at 300 degC`);
      await page.screenshot({ path: join(artifacts, "diagram.png"), fullPage: true });
      expect(problems.length === 0, problems.join("\n"));
      await page.click("#view-logk");
    });

    await check("the page is usable at phone width", async () => {
      const phone = await browser.newPage();
      await phone.setViewport({ width: 375, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await phone.goto(`${origin}/?reaction=${encodeURIComponent("QUARTZ = SiO2,aq")}&T=0:350:25&P=psat`, { waitUntil: "networkidle0" });
      await phone.evaluate(() => window.tavirkonReady);
      await phone.waitForSelector("#table tbody tr");
      const width = await phone.evaluate(() => document.documentElement.scrollWidth);
      await phone.screenshot({ path: join(artifacts, "phone.png"), fullPage: true });
      expect(width <= 375, `the page is ${width} px wide at 375 px`);
      const plotWidth = await phone.$eval("#plot canvas", (c) => c.getBoundingClientRect().width);
      expect(plotWidth > 250 && plotWidth <= 375, `the plot is ${plotWidth} px wide`);
      await phone.close();
    });

    // Speed: figures, not checks.
    const speed = await page.evaluate(() => {
      const t = window.tavirkon;
      const reaction = () => t.reaction("QUARTZ = SiO2,aq", { T: "0:350:25", P: "psat" });
      for (let k = 0; k < 20; ++k) reaction();
      const runs = 200;
      let start = performance.now();
      for (let k = 0; k < runs; ++k) reaction();
      const reactionMs = (performance.now() - start) / runs;
      for (let k = 0; k < 20; ++k) t.water({ T: 300, P: 1000 });
      start = performance.now();
      for (let k = 0; k < 2000; ++k) t.water({ T: 300, P: 1000 });
      const waterCallUs = ((performance.now() - start) / 2000) * 1000;
      const requestUs = t.h2oRequestSeconds(300, 1000, 20000, 7) * 1e6;
      // The iron Eh-pH diagram at temperatures a slider gives, as the view recomputes it.
      let diagramMs = NaN;
      try {
        const iron = (T) => t.diagram({ element: "Fe", x: "pH:0:14", y: "Eh:-1:1.2", T, P: "psat" });
        for (let k = 0; k < 5; ++k) iron(25 + k);
        start = performance.now();
        for (let k = 0; k < 50; ++k) iron(25 + 5 * k);
        diagramMs = (performance.now() - start) / 50;
      } catch (e) {
        console.log(`the diagram could not be timed: ${e.message}`);
      }
      return { reactionMs, waterCallUs, requestUs, diagramMs };
    });
    console.log(`        one reaction at 15 temperatures along the saturation curve: ${speed.reactionMs.toFixed(3)} ms`);
    console.log(`        the Eh-pH diagram of iron over every Fe species (25 to 270 degC, Psat), computed and parsed: ${speed.diagramMs.toFixed(2)} ms`);
    console.log(`        one H2O request (300 degC, 1000 bar) in the module: ${speed.requestUs.toFixed(2)} us; tavirkon.water for it: ${speed.waterCallUs.toFixed(2)} us`);
    if (args.timing) {
      const nativeUs = Number(native(args.timing, ["300", "1000", "20000", "7"]).trim()) * 1e6;
      console.log(`        the same request natively: ${nativeUs.toFixed(2)} us; module / native: ${(speed.requestUs / nativeUs).toFixed(2)}`);
    }
    writeFileSync(join(artifacts, "speed.json"), `${JSON.stringify(speed)}\n`);
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

await main();
