// TAVIRKON in the browser: the program's C++ compiled to WebAssembly, with
// the calls of the Python package. Everything is computed in the page.
//
//   import { load } from "./tavirkon.js";
//   const tavirkon = await load();            // the module and the bundled database
//   const r = tavirkon.reaction("QUARTZ = SiO2,aq", { T: "0:350:25", P: "psat" });
//   r.logK[3], r.units.dG, r.rejected[0], r.reason[0]
//   const d = tavirkon.diagram({ element: "Fe", x: "pH:0:14", y: "Eh:-1:1.2", T: 25, P: 1 });
//   d.fields[0].species, d.boundaries[0].equation
//
// States: T with P (numbers, or "psat": the saturation curve at each T, or
// "psat1": the greater of the saturation pressure and 1.01322 bar), T with rho
// (g/cm3), or T: "psat" with P (the saturation curve by pressure). A value
// is a number, an array of numbers, or a text "first:last:step" or "a,b,c".
// Other options: units ("C,bar,cal"; any of C|K, bar|MPa, cal|J), water
// ("hgk" | "iapws95" | "dew"), dielectric ("johnson-norton" | "iapws97" |
// "sverjensky2014"; the default goes with the water: sverjensky2014 with
// dew, johnson-norton with the others), dew_numerics ("sound" |
// "spreadsheet", with dew), phase ("liquid" | "vapour", on the saturation
// curve), checkBalance (true).
//
// Results are plain objects of arrays, one entry per point, with units by
// name; a point the equations reject has NaN in every property, rejected set
// and its reason. Refusals throw UnknownSpeciesError (with suggestions),
// UnbalancedReactionError (with the imbalance, products minus reactants) or
// TavirkonError, carrying the C++ interface's message and the option at
// fault in `field`; every other error of the core, a request larger than the
// page can hold and an argument a call cannot take throw TavirkonError too.
import createTavirkonModule from "./tavirkon_module.js";

export class TavirkonError extends Error {
  constructor(error) {
    super(error.message);
    this.name = error.type || "TavirkonError";
    this.field = error.field;
    for (const key of ["suggestions", "imbalance"]) if (key in error) this[key] = error[key];
    if (error.type === "UnknownSpeciesError") this.species = error.name;
  }
}
export class UnknownSpeciesError extends TavirkonError {}
export class UnbalancedReactionError extends TavirkonError {}

function refusal(error) {
  if (error.type === "UnknownSpeciesError") return new UnknownSpeciesError(error);
  if (error.type === "UnbalancedReactionError") return new UnbalancedReactionError(error);
  return new TavirkonError(error);
}

function answer(result) {
  if (result && typeof result === "object" && "error" in result) throw refusal(result.error);
  return result;
}

// Typed arrays become plain arrays on the way in and out.
function plainOptions(options) {
  const out = { ...options };
  for (const key of ["T", "P", "rho"]) if (ArrayBuffer.isView(out[key])) out[key] = Array.from(out[key]);
  return out;
}

// A result crosses from the module packed (tavirkon_web.cpp): the numeric
// columns one after the other, the flags likewise, a rejection code per point
// and the reason of each code.
function unpack(packed) {
  const reasons = packed.reasons;
  const n = packed.rejection.length;
  const numbers = packed.numbers;
  const flags = packed.flagValues;
  const column = (values, k, convert) => {
    const a = new Array(n);
    for (let i = 0; i < n; ++i) a[i] = convert(values[k * n + i]);
    return a;
  };
  const out = {};
  if ("equation" in packed) out.equation = packed.equation;
  if ("name" in packed) out.name = packed.name;
  const units = packed.units.split("|");
  out.units = {};
  packed.columns.split(",").forEach((name, k) => {
    out[name] = column(numbers, k, Number);
    out.units[name] = units[k];
  });
  out.rejected = column(packed.rejection, 0, (code) => code !== 0);
  out.reason = column(packed.rejection, 0, (code) => reasons[code]);
  packed.flags.split(",").forEach((name, k) => {
    out[name] = column(flags, k, (v) => v === 1);
  });
  out.water_model = { water: packed.water, dielectric: packed.dielectric };
  if (packed.dew_numerics !== undefined) out.water_model.dew_numerics = packed.dew_numerics;
  return out;
}

class Tavirkon {
  #module;
  #calculator;

  constructor(module, calculator) {
    this.#module = module;
    this.#calculator = calculator;
  }

  // log K, dG, dH, dS, dV, dCp of a reaction ("CALCITE + H+ = Ca+2 + HCO3-").
  reaction(equation, options = {}) {
    return unpack(answer(this.#calculator.reaction(String(equation), plainOptions(options))));
  }

  // G, H, S, Cp, V of one species of the database, or "H2O".
  species(name, options = {}) {
    return unpack(answer(this.#calculator.species(String(name), plainOptions(options))));
  }

  // Every property of H2O by name (A, G, S, U, H, Cv, Cp, alpha, beta,
  // epsilon, Z, Y, Q, dalpha_dT, X) with the state and in_critical_region.
  water(options = {}) {
    return unpack(answer(this.#calculator.water(plainOptions(options))));
  }

  // The CSV text of `tavirkon reaction ... --format csv` for the same question.
  reactionCSV(equation, options = {}) {
    return answer(this.#calculator.reactionCSV(String(equation), plainOptions(options)));
  }

  // Species names in database order: "mineral", "gas", "aqueous", or all.
  names(kind = "") {
    return answer(this.#calculator.names(String(kind)));
  }

  // [{name, kind}] of every species, for completion.
  catalogue() {
    return answer(this.#calculator.catalogue());
  }

  // A predominance or activity diagram, as the command line's JSON: options
  // element ("Fe" or an array), x and y ("pH:0:14", "Eh:-1:1.2",
  // "log a SiO2,aq:-6:-1", "log a K+/H+:0:8", "T:25:300", ...), T, P (a
  // number or "psat"), activities ({species: activity}), totalActivity,
  // species, minerals, aqueous, gases (arrays or texts of names), resolution,
  // units, water, dielectric, dew_numerics.
  diagram(options = {}) {
    return JSON.parse(this.diagramText(options, "json"));
  }

  // The diagram as the command line writes it: format "json", "svg" or "csv".
  diagramText(options = {}, format = "json") {
    return answer(this.#calculator.diagramText({ ...options }, String(format)));
  }

  // Up to maxCount (0 to 1000) names of the database close to `name`.
  closeNames(name, maxCount = 5) {
    return answer(this.#calculator.closeNames(String(name), maxCount));
  }

  // {equation, imbalance, balanced}: the equation as the interface writes it
  // and its element and charge imbalance ("" when it balances). Throws for a
  // name not in the database or an equation that cannot be read.
  balance(equation) {
    const b = answer(this.#calculator.balance(String(equation)));
    return { equation: b.equation, imbalance: b.imbalance, balanced: b.imbalance === "" };
  }

  // Numbers (an array or a typed array) with `decimals` (0 to 100) decimals
  // as the command line's table prints them, "-" for NaN; a magnitude of 1e15
  // or more in the shortest form that reads back ("1e+308").
  fixedText(values, decimals) {
    if (!Array.isArray(values) && !ArrayBuffer.isView(values))
      throw new TavirkonError({ message: "fixedText takes an array of numbers", field: "values" });
    return answer(this.#module.fixedText(Array.from(values), decimals));
  }

  // Seconds per H2O request (T degC, P bar, a state the equations reach)
  // inside the module: the median of `rounds` rounds (1 to 64) of `repeats`
  // requests.
  h2oRequestSeconds(T, P, repeats = 20000, rounds = 7) {
    return answer(this.#module.h2oRequestSeconds(T, P, repeats, rounds));
  }
}

// The basis of the diagrams (data/basis.dat); a page without it still
// computes everything else, and a diagram then says the file is missing.
async function fetchBasis(url) {
  try {
    const r = await fetch(url);
    return r.ok ? new Uint8Array(await r.arrayBuffer()) : null;
  } catch {
    return null;
  }
}

// Loads the module, the database (a URL relative to this file) and the basis.
export async function load({ database = "kovadata.dat", basis = "basis.dat" } = {}) {
  const url = new URL(database, import.meta.url);
  // The database under its own file name in the module's file system.
  const file = `/data/${url.pathname.split("/").pop() || "kovadata.dat"}`;
  const [module, bytes, basisBytes] = await Promise.all([
    createTavirkonModule(),
    fetch(url).then(
      (r) => {
        if (!r.ok) throw new TavirkonError({ message: `cannot fetch the database ${url}: ${r.status}`, field: "database" });
        return r.arrayBuffer();
      },
      (e) => {
        throw new TavirkonError({ message: `cannot fetch the database ${url}: ${e.message}`, field: "database" });
      },
    ),
    fetchBasis(new URL(basis, import.meta.url)),
  ]);
  try {
    module.FS.mkdir("/data");
    module.FS.writeFile(file, new Uint8Array(bytes));
    if (basisBytes) module.FS.writeFile("/data/basis.dat", basisBytes);
  } catch (e) {
    throw new TavirkonError({ message: `cannot hold the database in the page: ${e.message || e}`, field: "database" });
  }
  const calculator = new module.Calculator(file);
  const error = calculator.error();
  if (error) throw new TavirkonError({ message: error, field: "database" });
  return new Tavirkon(module, calculator);
}
