program MyTarvek;

var
  a,b,c,d: integer;

function CompileTest(InpVar: integer): integer; stdcall;
begin
  asm
	pushad		{запоминаем регистры}
	mov	eax,2
	mov	a,eax	{ 1:	:= (a, 2) }
	mov	eax,5
	mov	b,eax	{ 2:	:= (b, 5) }
	mov	eax,-5
	mov	c,eax	{ 4:	:= (c, -5) }
	jmp	@M7	{ 5:	jmp (1, ^7) }
@M6:
	xor	eax,eax
	mov	c,eax	{ 6:	:= (c, 0) }
@M7:
	mov	eax,-2147483648
	mov	d,eax	{ 8:	:= (d, -2147483648) }
@M9:
	mov	eax,InpVar
	add	eax,c	{ 9:	+ (InpVar, c) }
	mov	Result,eax	{ 10:	:= (CompileTest, ^9) }
	nop		{ 11:	nop (0, 0) }
	popad		{восстанавливаем регистры}
  end;
end;

var InpVar: integer;

begin
  readln(InpVar);
  writeln(CompileTest(InpVar));
  readln;
end.
