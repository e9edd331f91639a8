// Overview and Progression pages.
'use strict';

addPage('overview', async (main) => {
  const { days } = await api('overview?' + filterQuery());
  const labels = days.map((d) => d.day);
  main.append(el('h2', {}, 'Overview'));
  lineChart(main, labels, [
    { label: 'Active devices', data: days.map((d) => d.activeDevices), borderColor: '#36c' },
    { label: 'New devices', data: days.map((d) => d.newDevices), borderColor: '#3a3' },
    { label: 'Sessions', data: days.map((d) => d.sessions), borderColor: '#c63' },
  ]);
  lineChart(main, labels, [
    { label: 'Play time (minutes)', data: days.map((d) => Math.round(d.playSeconds / 60)), backgroundColor: '#96c' },
  ], 'bar');
  sortableTable(main, [
    { key: 'day', title: 'Day' }, { key: 'activeDevices', title: 'Active devices' },
    { key: 'newDevices', title: 'New devices' }, { key: 'sessions', title: 'Sessions' },
    { key: 'playSeconds', title: 'Play time (s)' }, { key: 'events', title: 'Events' },
  ], days).id = 'overview-table';
});

addPage('progression', async (main) => {
  const { levels, stopLevel } = await api('progression?' + filterQuery());
  main.append(el('h2', {}, 'Progression'));
  main.append(el('p', { id: 'stop-level' },
    stopLevel ? `Most players stop at level ${stopLevel}.` : 'No level events yet.'));
  lineChart(main, levels.map((l) => 'Level ' + l.level), [
    { label: 'Players reaching the level', data: levels.map((l) => l.reached),
      backgroundColor: levels.map((l) => (l.level === stopLevel ? '#d33' : '#69c')) },
    { label: 'Starts', data: levels.map((l) => l.starts), backgroundColor: '#bbb' },
  ], 'bar');
  const pct = (v) => (100 * v).toFixed(1) + ' %';
  sortableTable(main, [
    { key: 'level', title: 'Level' }, { key: 'starts', title: 'Starts' }, { key: 'wins', title: 'Wins' },
    { key: 'losses', title: 'Losses' }, { key: 'quits', title: 'Quits' },
    { key: 'winRate', title: 'Win rate', format: pct },
    { key: 'medianSeconds', title: 'Median s' }, { key: 'p90Seconds', title: 'P90 s' },
    { key: 'reached', title: 'Reached' }, { key: 'stoppedHere', title: 'Stopped here' },
  ], levels, (r) => (r.level === stopLevel ? 'stop' : '')).id = 'progression-table';
});
